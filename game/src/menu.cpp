// The menu pattern shared by the language choice, the main and escape menus and the online buttons.
#include "menu.h"

#include "cursor_interface.h"
#include "font_interface.h"
#include "game_globals.h"
#include "game_keys.h"
#include "gfx_interface.h"
#include "input_interface.h"
#include "screen.h"
#include "transform.h"

#include <cmath>

namespace {

// Half the height of an item's band: the font is drawn 50 high.
constexpr float kBandHalfHeight = 25.0f;
// The mouse must travel further than this to end keyboard mode.
constexpr float kKeyboardModeSlack = 10.0f;

// Lets the marker getters return a valid pointer while a node has no transform.
const float kNoPosition[3] = {0.0f, 0.0f, 0.0f};

} // namespace

// The lower limit keeps Step from taking a remainder by zero, the upper one keeps indexes inside
// m_items. Both marker nodes share the one sprite owned by this object.
CMenu::CMenu(const MenuLayout& layout) : m_layout(layout) {
    if (m_layout.itemCount < 1)
        m_layout.itemCount = 1;
    if (m_layout.itemCount > MENU_MAX_ITEMS)
        m_layout.itemCount = MENU_MAX_ITEMS;
    m_leftMarker.mesh = &m_marker;
    m_rightMarker.mesh = &m_marker;
}

void CMenu::LoadMarkers() {
    m_marker.Load(30.0f, 30.0f, "paket1");
    m_marker.SetBlend(true);
}

// The x is worked out once, here, so a changed text or font needs another call. The string must
// outlive its use by the menu.
void CMenu::SetItemText(int item, const char* text) {
    if (item < 0 || item >= m_layout.itemCount)
        return;
    m_items[item].text = text;
    m_items[item].x = CentredTextX(text);
}

void CMenu::Reset(int item) {
    if (item < 0 || item >= m_layout.itemCount)
        item = 0;
    m_selected = item;
    m_keyboardMode = false;
    MoveMarkers(m_layout.hoverLeftX, m_layout.hoverRightX);
}

void CMenu::ResetBlink() {
    m_blinkTimer = 0.0f;
    m_markersVisible = 1;
}

// The edges do not count: a centre of 300 accepts y between 275 and 325, both excluded. Where
// bands overlap, the lower index wins.
int CMenu::HitTest() const {
    const float* spot = g_cursor->GetHotSpot();
    const float x = spot[0];
    const float y = spot[1];
    for (int item = 0; item < m_layout.itemCount; ++item) {
        const float centre = m_layout.centres[item];
        if (m_layout.bandLeft < x && x < m_layout.bandRight && centre - kBandHalfHeight < y &&
            y < centre + kBandHalfHeight)
            return item;
    }
    return -1;
}

// The distance is measured from where the cursor stood at the last arrow press: a move of 6 across
// and 8 down is exactly 10 and still keeps keyboard mode.
void CMenu::Hover() {
    if (m_keyboardMode) {
        const float* spot = g_cursor->GetHotSpot();
        const float dx = spot[0] - m_remembered[0];
        const float dy = spot[1] - m_remembered[1];
        const float dz = spot[2] - m_remembered[2];
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > kKeyboardModeSlack)
            m_keyboardMode = false;
    }
    if (!m_keyboardMode) {
        const int hit = HitTest();
        // Acting only on a change lets the markers go on blinking while the cursor rests on an
        // item.
        if (hit >= 0 && hit != m_selected) {
            m_selected = hit;
            MoveMarkers(m_layout.hoverLeftX, m_layout.hoverRightX);
            ResetBlink();
        }
    }
}

bool CMenu::Steer() {
    Hover();
    bool clicked = false;
    for (int button = 0; button < 2; ++button) {
        // The mask has one bit per button, so 3 accepts both buttons 0 and 1.
        if ((m_layout.clickButtons & (1u << button)) && g_input->MouseButtonPressed(button))
            clicked = true;
    }
    if (clicked && HitTest() >= 0)
        return true;
    // The arrows come before the activation keys, so Down and Enter in the same step activate the
    // newly selected item.
    if (g_input->KeyPressed(KEY_DOWN))
        Step(1);
    if (g_input->KeyPressed(KEY_UP))
        Step(-1);
    return CommonKeyPress();
}

// The leading :: reaches the free function, which this method's own name would otherwise hide.
void CMenu::Blink(float step) { ::Blink(m_blinkTimer, m_markersVisible, step); }

bool CMenu::Update(float step) {
    if (Steer())
        return true;
    Blink(step);
    return false;
}

void CMenu::DrawItems() const {
    for (int item = 0; item < m_layout.itemCount; ++item) {
        if (m_items[item].text)
            g_font->DrawString(m_items[item].text, m_items[item].x, GetItemTop(item));
    }
}

void CMenu::DrawMarkers() {
    if (!m_markersVisible)
        return;
    m_leftMarker.Draw();
    m_rightMarker.Draw();
}

void CMenu::Render() {
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    g_font->DrawBegin();
    DrawItems();
    g_font->DrawEnd();
    DrawMarkers();
}

const float* CMenu::GetLeftMarker() const {
    return m_leftMarker.transform ? m_leftMarker.transform->GetPosition() : kNoPosition;
}

const float* CMenu::GetRightMarker() const {
    return m_rightMarker.transform ? m_rightMarker.transform->GetPosition() : kNoPosition;
}

void CMenu::MoveMarkers(float leftX, float rightX) {
    const float y = m_layout.centres[m_selected];
    Place(&m_leftMarker, leftX, y);
    Place(&m_rightMarker, rightX, y);
}

void CMenu::Step(int direction) {
    m_keyboardMode = true;
    const float* spot = g_cursor->GetHotSpot();
    m_remembered[0] = spot[0];
    m_remembered[1] = spot[1];
    m_remembered[2] = spot[2];
    // Adding itemCount keeps the sum from going negative: with 4 items, Up from 0 gives (0 - 1 +
    // 4) % 4 = 3, and Down from 3 gives 8 % 4 = 0.
    m_selected = (m_selected + direction + m_layout.itemCount) % m_layout.itemCount;
    MoveMarkers(m_layout.arrowLeftX, m_layout.arrowRightX);
}
