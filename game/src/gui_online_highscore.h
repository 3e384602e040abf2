// CGui_OnlineHighscore: uploads the player's best new local score under an online name, writes
// the server's id back into the local list, and shows the player's online position among the
// neighbouring scores, with a button to the full list online and one back to the main menu.
#pragma once

#include "menu.h"
#include "name_field.h"
#include "online_highscore.h"
#include "screen.h"
#include "screen_tables.h"

#include <cstdint>
#include <string>

struct HighscoreEntry;

// The requests the screen makes: the online client's (g_onlineClient) unless a test gives its
// own. Each blocks the caller as the client's functions do.
struct OnlineRequests {
    bool (*init)();
    bool (*submit)(const char* pv, const char* gmav, const char* gmiv, const char* name,
                   const char* plylp, const char* plylpc, const char* plys, const char* plysc,
                   const char* dv, const char* plyl, char* reply, int* result);
    bool (*list)(const char* id, char* reply, int* result);
};
extern const OnlineRequests g_onlineClient;

// The screen's status codes; any other code shows as an unknown error.
enum OnlineStatus : int {
    ONLINE_WAITING = 0,
    ONLINE_UPLOADING = 1,
    ONLINE_UPLOADED = 2,
    ONLINE_NOTHING_TO_UPLOAD = 3,
    ONLINE_REFUSED = 4,
    ONLINE_NO_SERVER = 5,
    ONLINE_POSITION = 6,
    ONLINE_NO_UPLOADED_SCORE = 7,
    ONLINE_NO_LIST = 8,
};

class CGui_OnlineHighscore : public CScreen {
public:
    CGui_OnlineHighscore();
    ~CGui_OnlineHighscore() override;
    // Leaves for the main menu while shown, at any step; nothing is sent from the name entry.
    bool OnEscape() override;
    bool Init() override;
    void Exit() override {}
    // The local table's name: the engine's log lines call both tables by it.
    const char* GetName() override { return "CGui_Highscore"; }
    void OnMessage(int message, void* param) override;
    uint32_t GetMessageMask() override;
    void Render() override;
    void Update(ActionBuffer* actions, float step) override;
    // While this screen is the text-input receiver, shown or not.
    void OnChar(UINT message, WPARAM wParam, LPARAM lParam) override;

    void AddChar(uint8_t code) { nameField.Type(code); }
    // The code, its status lines in the player's language and their x, the heading and buttons.
    void SetStatus(int code);
    // The entry's score under onlineName: init, submit, then the list around its new id.
    void Upload();
    // After the notice that there is nothing new: the list around the best uploaded entry.
    void Continue();
    int HitTest() const { return menu.HitTest(); }
    // Activates the selected button.
    void Select();
    // Rows by falling score, equal scores in their previous order.
    void Sort();
    // The ranks run on consecutively from the player's own row.
    void Renumber();

    float stepTimer = 0.0f;
    int status = ONLINE_WAITING;
    uint8_t statusShown = 1;
    const char* statusLine1 = nullptr;
    const char* statusLine2 = nullptr;
    int statusLine1X = 0;
    int statusLine2X = 0;
    char errorText1[ONLINE_ERROR_TEXT_SIZE] = {};
    char errorText2[ONLINE_ERROR_TEXT_SIZE] = {};
    HighscoreEntry* entry = nullptr; // in g_highscore
    OnlineScoreRow rows[ONLINE_ROWS] = {};
    bool nameEntry = false;
    std::string onlineName; // Latin-1, at most CHighscore::GetMaxNameLength characters typed
    CNameField nameField{onlineName, {ONLINE_CURSOR_SIZE, ONLINE_CURSOR_GAP, ONLINE_CURSOR_Y}};
    const ScreenLine* title = nullptr;
    const ScreenLine* hint = nullptr;
    const ScreenLine* heading = nullptr;
    int titleX = 0;
    int hintX = 0;
    int headingX = 0;
    bool buttons = false;
    // The two buttons; its blink is the screen's one blink, for the text cursor, the markers and
    // the own row, and runs also while the screen is hidden.
    CMenu menu;
    bool skipOnce = true; // the first step that reaches the buttons in a visit does nothing

    const OnlineRequests* requests = &g_onlineClient;

private:
    // Rows from a list reply with the player's own row, sorted and renumbered; false without a
    // row from the server.
    bool ShowList(const char* ownName, uint32_t score, uint32_t level, int position);
    void DrawRows();

    char m_reply[ONLINE_REPLY_SIZE];
};
