// CMenu: the game's menus in one place: lines of text, a hit band, two blinking package markers,
// mouse hover and click, arrow keys with keyboard mode, Space and Enter.
#pragma once

#include "menu_layout.h"
#include "scene_node.h"
#include "sprite.h"

class CMenu {
public:
    explicit CMenu(const MenuLayout& layout);

    // Loads the marker sprite; the owner calls it once from its Init.
    void LoadMarkers();
    // The item's text (not copied) and its left x, centred on 800 pixels with g_font.
    void SetItemText(int item, const char* text);
    // Selects the item without activating it and puts the markers on it at the hover x values.
    void Reset(int item);
    void ResetBlink();

    // The first item whose band holds the cursor's hot spot, or -1.
    int HitTest() const;
    // Keyboard mode's end and the selection by hover: what a step does before any press.
    void Hover();
    // Hover, then click, arrow keys and activation keys. True when the selected item is to be
    // activated; the step then ends, so the caller skips the blink.
    bool Steer();
    void Blink(float step);
    // Steer, then the blink unless the selected item is to be activated.
    bool Update(float step);

    // The item lines, inside the caller's text batch.
    void DrawItems() const;
    // Both markers while they are visible.
    void DrawMarkers();
    // White, one text batch of the items, then the markers.
    void Render();

    int GetSelected() const { return m_selected; }
    bool IsKeyboardMode() const { return m_keyboardMode; }
    bool AreMarkersVisible() const { return m_markersVisible != 0; }
    float GetBlinkTimer() const { return m_blinkTimer; }
    const float* GetLeftMarker() const;
    const float* GetRightMarker() const;
    int GetItemX(int item) const { return m_items[item].x; }
    int GetItemTop(int item) const { return int(m_layout.centres[item]) - 25; }
    const char* GetItemText(int item) const { return m_items[item].text; }

private:
    struct Item {
        const char* text = nullptr;
        int x = 0;
    };

    void MoveMarkers(float leftX, float rightX);
    void Step(int direction);

    MenuLayout m_layout;
    Item m_items[MENU_MAX_ITEMS];
    int m_selected = 0;
    bool m_keyboardMode = false;
    float m_remembered[3] = {0.0f, 0.0f, 0.0f}; // hot spot when an arrow key was last pressed
    CSprite m_marker;
    CSceneNode m_leftMarker;
    CSceneNode m_rightMarker;
    float m_blinkTimer = 0.0f;
    int m_markersVisible = 1;
};
