// The screens' shared chores.
#include "screen.h"

#include "camera_interface.h"
#include "font_interface.h"
#include "game_globals.h"
#include "game_keys.h"
#include "game_messages.h"
#include "input_interface.h"
#include "transform.h"

// Gives the screens their common helpers for placing nodes, registering a camera, centring text
// and reading presses. The press tests build on each other: CommonPress adds the right button to
// LeftClickOrCommonKey, which adds the left one to CommonKeyPress. The camera and text helpers
// accept a missing holder or font, while the press tests need g_input to be set.
void Place(CSceneNode* node, float x, float y) {
    if (node->transform)
        node->transform->SetPosition(x, y, 0.0f);
}

bool FollowPause(int message, bool* paused) {
    if (message == MSG_PAUSE)
        *paused = true;
    else if (message == MSG_RESUME)
        *paused = false;
    else
        return false;
    return true;
}

CPicture::CPicture() { node.mesh = &sprite; }

void CPicture::Load(float width, float height, const char* name, bool blend) {
    sprite.Load(width, height, name);
    sprite.SetBlend(blend);
}

void CPicture::Place(float x, float y) { ::Place(&node, x, y); }

void CScreenCamera::Register() {
    if (g_cameraHolder)
        g_cameraHolder->camera = this;
}

void CScreenCamera::Release() {
    if (g_cameraHolder && g_cameraHolder->camera == this)
        g_cameraHolder->camera = nullptr;
}

int CentredTextX(const char* text) {
    // A width of 301 gives 499 / 2 = 249, and one of 900 gives -50. Without a font or text the
    // result is 400, the middle.
    return (800 - (g_font && text ? g_font->GetTextWidth(text) : 0)) / 2;
}

int CentredTextX(const char* text, int size) {
    if (!g_font || !text)
        return CentredTextX(text);
    // The width depends on the font's current size, so it is measured at the asked size.
    g_font->SetSize(size, size);
    const int x = CentredTextX(text);
    g_font->SetSize(SCREEN_FONT_SIZE, SCREEN_FONT_SIZE);
    return x;
}

bool CommonKeyPress() {
    return g_input->KeyPressed(KEY_SPACE) || g_input->KeyPressed(KEY_NUMPAD_ENTER) ||
           g_input->KeyPressed(KEY_RETURN);
}

bool LeftClickOrCommonKey() { return g_input->MouseButtonPressed(0) || CommonKeyPress(); }

bool CommonPress() { return LeftClickOrCommonKey() || g_input->MouseButtonPressed(1); }

bool NameDonePress() {
    return g_input->MouseButtonPressed(0) || g_input->MouseButtonPressed(1) ||
           g_input->KeyPressed(KEY_NUMPAD_ENTER) || g_input->KeyPressed(KEY_RETURN);
}
