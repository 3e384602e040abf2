// The screens' test services.
#include "screen_fakes.h"

#include "game_globals.h"
#include "highscore.h"

#include <cstdio>
#include <cstring>

namespace {

// Writes calls on the cursor, font and engine as text lines and points the game's globals at these
// fakes, so a test compares what a screen did as lists of strings. Each fake holds a pointer to a
// list that belongs to the engine or renderer, which is what keeps calls from different services
// in one order. ScreenTest::SetUp joins the lists before it sets the globals; until then a null
// list means the call is dropped. Numbers go through %g, so 384.0f reads "384" and 0.5f reads
// "0.5".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

void CScreenCursor::SetSize(int pixels) {
    if (calls)
        calls->push_back("SetSize " + std::to_string(pixels));
}

void CScreenCursor::SetOffset(float x, float y) {
    if (calls)
        calls->push_back("SetOffset " + Number(x) + " " + Number(y));
}

void CScreenCursor::SetPosition(float x, float y) {
    if (calls)
        calls->push_back("SetPosition " + Number(x) + " " + Number(y));
}

void CScreenCursor::SetVisible(bool visible) {
    if (calls)
        calls->push_back(std::string("SetVisible ") + (visible ? "1" : "0"));
}

void CScreenFont::DrawString(const char* text, int x, int y) {
    Record("DrawString " + std::to_string(x) + " " + std::to_string(y) + " " + text);
}

void CScreenFont::DrawIntL(int value, int x, int y) {
    Record("DrawIntL " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(value));
}

void CScreenFont::DrawIntR(int value, int x, int y) {
    Record("DrawIntR " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(value));
}

void CScreenFont::DrawStringR(const char* text, int x, int y) {
    Record("DrawStringR " + std::to_string(x) + " " + std::to_string(y) + " " + text);
}

// The width becomes the size that both measuring methods use; the height is written only when it
// differs, so (30, 30) gives "SetSize 30" and (30, 40) gives "SetSize 30 40".
void CScreenFont::SetSize(int width, int height) {
    size = width;
    Record("SetSize " + std::to_string(width) +
           (height == width ? "" : " " + std::to_string(height)));
}

// The glyph width truncates before it is multiplied: at size 32 it is 640 / 50 = 12, so three
// glyphs measure 36, not 38.
int CScreenFont::GetTextWidth(const char* text) { return 20 * size / 50 * int(std::strlen(text)); }

int CScreenFont::GetIntWidth(int value) {
    return 20 * size / 50 * int(std::to_string(value).size());
}

void CScreenEngine::BroadcastMessage(uint32_t mask, int message, void* param) {
    CTestEngine::BroadcastMessage(mask, message, param);
    // Recorded before any state handles it, so a broadcast sent from a handler comes after the one
    // that caused it.
    recorder.BroadcastMessage(mask, message, param);
    // Handlers must not add or remove slots, since that would invalidate this loop's iterators.
    for (IEngineState* state : slots) {
        if (state->GetMessageMask() & mask)
            state->OnMessage(message, param);
    }
}

void ScreenTest::SetUp() {
    ResetGameGlobals();
    cursor.calls = &engine.calls;
    sound.calls = &engine.calls;
    font.calls = &gfx.calls;
    g_engine = &engine;
    g_cameraHolder = &engine.cameraHolder;
    g_gfx = &gfx;
    g_input = &input;
    g_cursor = &cursor;
    g_sound = &sound;
    g_font = &font;
    g_log = &engine.log;
}

void ScreenTest::TearDown() { ResetGameGlobals(); }

void HighscoreScreenTest::SetUp() {
    ScreenTest::SetUp();
    // Set after the base SetUp, which resets the globals, and before FreshList, whose Init reads
    // through it.
    g_fileSystem = &engine.files;
    FreshList();
}

void HighscoreScreenTest::TearDown() {
    g_highscore = CHighscore();
    ScreenTest::TearDown();
}

void HighscoreScreenTest::FreshList() {
    g_highscore = CHighscore();
    g_highscore.Init("hs.dat");
}

std::vector<std::string> ScreenTest::Actions(size_t first) const {
    // The index may equal the size, which gives an empty list, but must not exceed it. With five
    // calls, first = 3 copies the last two.
    return std::vector<std::string>(engine.calls.begin() + long(first), engine.calls.end());
}

std::vector<std::string> ScreenTest::Only(const std::vector<std::string>& calls,
                                          const std::vector<std::string>& prefixes) {
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
        for (const std::string& prefix : prefixes) {
            // A call shorter than the prefix compares unequal, and an empty prefix matches every
            // call.
            if (call.compare(0, prefix.size(), prefix) == 0) {
                kept.push_back(call);
                // One match is enough; without the break a call that fits two prefixes would be
                // kept twice.
                break;
            }
        }
    }
    return kept;
}
