// The chores every screen shares: a picture (sprite and node), a camera that a screen registers
// in Init and releases in Exit, the shown and paused flags, centred text and the common press.
#pragma once

#include "camera.h"
#include "engine_state.h"
#include "scene_node.h"
#include "sprite.h"

// Puts a node at (x, y, 0); a node without a transform stays where it is drawn.
void Place(CSceneNode* node, float x, float y);

// A sprite drawn by a node of its own.
class CPicture {
public:
    CPicture();
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    // Size and texture; blending as asked, with the sprite's default blend pair.
    void Load(float width, float height, const char* name, bool blend = false);
    void Place(float x, float y);
    void Draw() { node.Draw(); }

    CSprite sprite;
    CSceneNode node;
};

// A screen's own camera. Register points the engine's camera holder at it; Release clears the
// holder only while it still points here, so the holder never keeps a camera that is gone.
class CScreenCamera : public CCamera {
public:
    void Register();
    void Release();
};

// The flags of a screen that shows and hides itself on messages. A screen that derives from it
// keeps every override of its own; `shown` gates its drawing and updating, `paused` is kept by
// the in-game screens between MSG_PAUSE and MSG_RESUME.
class CScreen : public IEngineState {
public:
    void Show() { shown = true; }
    void Hide() { shown = false; }
    bool IsShown() const { return shown; }

    bool shown = false;
    bool paused = false;
};

// The pause of play kept by the game state and the in-game screens: MSG_PAUSE sets it, MSG_RESUME
// clears it. True when the message was one of the two, which then need nothing more.
bool FollowPause(int message, bool* paused);

// The left x that centres a text drawn with g_font on the 800-pixel screen, whatever the
// display's width; integer division truncates toward zero.
int CentredTextX(const char* text);

// The one blink of the screens: on flips each time the timer passes half a second, and the
// timer keeps what is over.
template <class Flag> void Blink(float& timer, Flag& on, float step) {
    constexpr float kHalfSecond = 0.5f;
    timer += step;
    if (timer > kHalfSecond) {
        on = on ? Flag(0) : Flag(1);
        timer -= kHalfSecond;
    }
}

// The size g_font is kept at between the lines drawn at sizes of their own.
constexpr int SCREEN_FONT_SIZE = 50;

// CentredTextX of a text drawn at size; g_font is back at SCREEN_FONT_SIZE afterwards.
int CentredTextX(const char* text, int size);

// The press that skips or closes a screen: mouse button 0 or 1, Space, Return or keypad Enter.
bool CommonPress();
// Its keys alone, which a menu takes as choosing its marked item.
bool CommonKeyPress();
// The common press without the right mouse button, for a step that leaves that button alone.
bool LeftClickOrCommonKey();

// The press that ends typing a name: the common press but Space, which a name takes as a
// character.
bool NameDonePress();
