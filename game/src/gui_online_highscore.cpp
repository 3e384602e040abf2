// The online high-score screen.
#include "gui_online_highscore.h"

#include "engine_interface.h"
#include "font_interface.h"
#include "game_globals.h"
#include "game_messages.h"
#include "game_settings.h"
#include "gfx_interface.h"
#include "highscore.h"
#include "input_interface.h"
#include "language.h"
#include "sound_interface.h"
#include "web_links.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

// Takes the player through one online visit: name entry, upload and the list of neighbouring
// scores. MSG_SHOW_ONLINE resets the visit and picks the entry, and Update then does the work of
// the current stage, chosen by nameEntry and status. Upload and Continue send their requests
// through the replaceable requests table and share m_reply, which ShowList turns into rows.
// SetStatus chooses the lines to draw and turns on the buttons once a stage has nothing more to
// wait for. Init must run before the first Render, which follows the title, hint and heading
// pointers without a check.
const OnlineRequests g_onlineClient = {OnlineHighscore_Init, OnlineHighscore_Submit,
                                       OnlineHighscore_List};

namespace {

// The requests block the caller, so this wait gives Render time to draw the waiting lines before
// the screen stands still.
constexpr float kWaitBeforeUpload = 0.5f;
constexpr float kNoticeSeconds = 3.0f;
// The list rows the server gives; the player's own row comes after them.
constexpr int kServerRows = ONLINE_ROWS - 1;

enum OnlineButton : int { BUTTON_VIEW_LIST = 0, BUTTON_MAIN_MENU = 1 };

// A name into a row's field, cut to fit with its NUL.
void CopyName(char (&out)[ONLINE_NAME_SIZE], const char* name) {
    // strnlen looks at no more bytes than fit, so a longer name is cut and the last byte stays
    // free for the NUL.
    const size_t length = strnlen(name, sizeof out - 1);
    std::memcpy(out, name, length);
    out[length] = '\0';
}

void ClearRows(OnlineScoreRow* rows) {
    for (int i = 0; i < ONLINE_ROWS; ++i)
        rows[i] = OnlineScoreRow{};
}

} // namespace

CGui_OnlineHighscore::CGui_OnlineHighscore() : menu(g_onlineButtonsLayout) { m_reply[0] = '\0'; }

CGui_OnlineHighscore::~CGui_OnlineHighscore() {}

bool CGui_OnlineHighscore::OnEscape() {
    if (!shown)
        return false;
    // Enough to stop the visit, since Update returns before its stages while hidden. entry and
    // nameEntry keep their values until the next MSG_SHOW_ONLINE sets both.
    shown = false;
    Broadcast(MSGMASK_GUI, MSG_SHOW_MAIN_MENU, nullptr);
    return true;
}

bool CGui_OnlineHighscore::Init() {
    nameField.Load();
    menu.LoadMarkers();
    menu.SetItemText(BUTTON_VIEW_LIST,
                     LanguageText(g_onlineHighscoreLines, ONLINE_BUTTON_VIEW_LIST).text);
    menu.SetItemText(BUTTON_MAIN_MENU,
                     LanguageText(g_onlineHighscoreLines, ONLINE_BUTTON_MAIN_MENU).text);
    menu.Reset(BUTTON_VIEW_LIST);
    // These point at the table's own lines, so the texts stay those chosen when Init ran.
    title = &LanguageText(g_onlineHighscoreLines, ONLINE_TITLE);
    hint = &LanguageText(g_onlineHighscoreLines, ONLINE_HINT);
    heading = &LanguageText(g_onlineHighscoreLines, ONLINE_POSITION_HEADING);
    titleX = CentredTextX(title->text, title->size);
    hintX = CentredTextX(hint->text, hint->size);
    headingX = CentredTextX(heading->text, heading->size);
    nameField.Relayout();
    return true;
}

void CGui_OnlineHighscore::OnMessage(int message, void* param) {
    (void)param;
    switch (message) {
    case MSG_SHOW_ONLINE:
        // DrawRows runs in every stage after the name entry, so rows from an earlier visit would
        // otherwise appear beside the waiting text.
        ClearRows(rows);
        buttons = false;
        shown = true;
        stepTimer = 0.0f;
        nameField.firstKeyClears = true;
        onlineName.clear();
        menu.ResetBlink();
        // A press made while the screen stood still in a request reaches the first step after
        // it; the buttons that have just appeared must not take it.
        skipOnce = true;
        statusShown = 1;
        statusLine2 = nullptr;
        g_engine->SetTextInputReceiver(this);
        entry = g_highscore.GetEntryToUpload();
        if (entry) {
            SetStatus(ONLINE_WAITING);
            // The local name as a proposal, read only within its field.
            onlineName = entry->GetName().text;
            nameEntry = true;
        } else {
            SetStatus(ONLINE_NOTHING_TO_UPLOAD);
            nameEntry = false;
        }
        // The name was assigned directly and not typed through the field, so the field must lay
        // itself out again before Render uses nameField.x.
        nameField.Relayout();
        break;
    case MSG_ONLINE_BACK:
        shown = false;
        entry = nullptr;
        break;
    default:
        break;
    }
}

uint32_t CGui_OnlineHighscore::GetMessageMask() { return MSGMASK_GUI; }

void CGui_OnlineHighscore::OnChar(UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    // Only the low byte of the character is kept, as onlineName holds one byte per character.
    if (message == WM_CHAR)
        AddChar(uint8_t(wParam & 0xFF));
}

void CGui_OnlineHighscore::SetStatus(int code) {
    status = code;
    // A negative or too large code takes the texts of ONLINE_STATUS_OTHER instead of reading
    // outside the table; status itself keeps the code as given.
    const int index = code >= 0 && code < ONLINE_STATUS_OTHER ? code : ONLINE_STATUS_OTHER;
    const StatusTexts& texts = LanguageText(g_onlineStatusTexts, index);
    statusLine1 = texts.line1;
    statusLine2 = texts.line2;
    statusLine1X = CentredTextX(statusLine1, SCREEN_FONT_SIZE);
    statusLine2X = CentredTextX(statusLine2, ONLINE_STATUS_LINE2_SIZE);
    // These two codes come with a list, so the position heading takes the place of the status
    // lines.
    const bool heading = code == ONLINE_UPLOADED || code == ONLINE_POSITION;
    statusShown = heading ? 0 : 1;
    // The three codes left out are stages that Update moves on from by itself. Nothing here turns
    // the buttons off again; only MSG_SHOW_ONLINE does.
    if (code != ONLINE_WAITING && code != ONLINE_UPLOADING && code != ONLINE_NOTHING_TO_UPLOAD)
        buttons = true;
}

void CGui_OnlineHighscore::Update(ActionBuffer* actions, float step) {
    (void)actions;
    menu.Blink(step);
    if (!shown)
        return;
    // The typing arrives through OnChar; this branch only watches for its end. It returns on the
    // finishing step too, so the wait before the upload starts with the next step, from a timer of
    // 0.
    if (nameEntry) {
        if (NameDonePress())
            nameEntry = false;
        return;
    }
    if (status == ONLINE_WAITING) {
        stepTimer += step;
        if (stepTimer > kWaitBeforeUpload) {
            stepTimer -= kWaitBeforeUpload;
            // Every path through Upload leaves ONLINE_WAITING, so it runs once in a visit.
            Upload();
        }
        return;
    }
    if (status == ONLINE_NOTHING_TO_UPLOAD) {
        stepTimer += step;
        // The notice ends by itself after 3 s or sooner on a press, and the timer is reset for
        // either case.
        if (stepTimer > kNoticeSeconds || LeftClickOrCommonKey()) {
            stepTimer = 0.0f;
            Continue();
        }
        return;
    }
    if (!buttons)
        return;
    if (skipOnce) {
        skipOnce = false;
        return;
    }
    if (menu.Steer())
        Select();
}

void CGui_OnlineHighscore::Select() {
    switch (menu.GetSelected()) {
    case BUTTON_VIEW_LIST:
        // Without an address nothing opens, but the program still ends as the player asked.
        OpenUrl(IsSwedish() ? GetFullListUrlSwe(WEB_LINK_KEY) : GetFullListUrlEng(WEB_LINK_KEY));
        if (g_sound)
            g_sound->Stop();
        g_engine->Quit();
        break;
    case BUTTON_MAIN_MENU:
        Broadcast(MSGMASK_GUI, MSG_ONLINE_BACK, nullptr);
        break;
    default:
        break;
    }
}

void CGui_OnlineHighscore::Upload() {
    SetStatus(ONLINE_UPLOADING);
    // The entry is tested first, so without one no request is made.
    if (!entry || !requests->init()) {
        SetStatus(ONLINE_NO_SERVER);
        return;
    }
    int id = 0;
    const std::string score = ToString(int32_t(entry->score));
    const std::string check = ToString(int32_t(entry->scoreCheck));
    const std::string level = ToString(int32_t(entry->level));
    if (!requests->submit("6", "1", "2", onlineName.c_str(), "0", "0", score.c_str(), check.c_str(),
                          "1", level.c_str(), m_reply, &id)) {
        // Sets the standard refusal texts first. Each line that the reply has its own text for is
        // then replaced and centred again, since its width differs; a line not found keeps the
        // standard text.
        SetStatus(ONLINE_REFUSED);
        const bool swedish = IsSwedish();
        if (OnlineHighscore_FindErrorText(m_reply, swedish ? "ERROR_SWE1" : "ERROR_ENG1",
                                          errorText1)) {
            // Points into a member array, so the text outlives this call and can be drawn in later
            // frames.
            statusLine1 = errorText1;
            statusLine1X = CentredTextX(statusLine1, SCREEN_FONT_SIZE);
        }
        if (OnlineHighscore_FindErrorText(m_reply, swedish ? "ERROR_SWE2" : "ERROR_ENG2",
                                          errorText2)) {
            statusLine2 = errorText2;
            statusLine2X = CentredTextX(statusLine2, ONLINE_STATUS_LINE2_SIZE);
        }
        return;
    }
    SetStatus(ONLINE_UPLOADED);
    const size_t length = std::min(onlineName.size(), sizeof entry->onlineName - 1);
    // The whole field is cleared and at most its size less one is copied, so the name ends in a
    // NUL and no tail of an older name is saved.
    std::memset(entry->onlineName, 0, sizeof entry->onlineName);
    std::memcpy(entry->onlineName, onlineName.data(), length);
    entry->uploaded = 1;
    entry->onlineId = id;
    // Saved before the list is requested, so the new id and the uploaded mark are kept even if
    // that request fails. In that case the heading stays, without rows.
    g_highscore.Save();
    int position = 0;
    if (requests->list(ToString(id).c_str(), m_reply, &position))
        ShowList(onlineName.c_str(), entry->score, entry->level, position);
}

void CGui_OnlineHighscore::Continue() {
    // Here entry is the one to ask the list about, not one to send; it is cleared again at the
    // end.
    entry = g_highscore.GetBestRankedEntry();
    if (!entry) {
        SetStatus(ONLINE_NO_UPLOADED_SCORE);
        return;
    }
    int position = 0;
    if (!requests->list(ToString(entry->onlineId).c_str(), m_reply, &position)) {
        SetStatus(ONLINE_NO_LIST);
    } else if (ShowList(entry->GetOnlineName().text, entry->score, entry->level, position)) {
        SetStatus(ONLINE_POSITION);
    }
    // The reply is kept for whoever looks after the server; logging is left as it was.
    OnlineHighscore_LogReply(m_reply);
    entry = nullptr;
}

bool CGui_OnlineHighscore::ShowList(const char* ownName, uint32_t score, uint32_t level,
                                    int position) {
    // Cleared for each reply, so a row never keeps a field from an earlier one.
    ClearRows(rows);
    OnlineHighscore_ParseList(m_reply, rows, kServerRows);
    int count = 0;
    for (const OnlineScoreRow& row : rows) {
        if (row.valid)
            ++count;
    }
    if (count == 0)
        return false;
    // The parser was limited to one row fewer than the array holds, so this index is in range. It
    // counts on the valid rows standing together from index 0; with a gap the own row could
    // overwrite one of them.
    OnlineScoreRow& own = rows[count];
    own.valid = 1;
    own.highlight = 1;
    CopyName(own.name, ownName);
    own.score = score;
    own.level = level;
    own.rank = uint32_t(position);
    // Must come before Renumber, which works from the index where a ranked row ends up.
    Sort();
    Renumber();
    return true;
}

// Swaps neighbours and steps back after each swap, so a high row climbs as far as it must. Scores
// 10, 30, 20 become 30, 10, 20, then 30, 20, 10. Only a strictly higher score swaps, which keeps
// equal ones in order.
void CGui_OnlineHighscore::Sort() {
    int i = 0;
    while (i < ONLINE_ROWS - 1) {
        if (rows[i + 1].score > rows[i].score) {
            std::swap(rows[i], rows[i + 1]);
            // At index 0 there is no earlier pair to look at again, so the walk goes on to 1 and
            // not to -1.
            i = i == 0 ? 1 : i - 1;
        } else {
            ++i;
        }
    }
}

void CGui_OnlineHighscore::Renumber() {
    for (int k = 0; k < ONLINE_ROWS; ++k) {
        if (rows[k].rank == 0)
            continue;
        // The rank that row 0 must have for this row to keep its own. A rank of 57 at index 2
        // gives 55, so the rows become 55, 56, 57 and on. Unused rows are numbered too, but
        // DrawRows skips them.
        const int base = int(rows[k].rank) - k;
        if (base == -1)
            return;
        for (int j = 0; j < ONLINE_ROWS; ++j)
            rows[j].rank = uint32_t(base + j);
        return;
    }
}

void CGui_OnlineHighscore::Render() {
    if (!shown)
        return;
    const bool blinkOn = menu.AreMarkersVisible();
    g_gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    g_font->DrawBegin();
    if (nameEntry) {
        g_font->DrawString(title->text, titleX, title->top);
        g_font->DrawString(onlineName.c_str(), nameField.x, ONLINE_NAME_TOP);
        g_font->SetSize(hint->size, hint->size);
        g_font->DrawString(hint->text, hintX, hint->top);
        // The size stays in force for later strings, so every change is set back; otherwise the
        // next text would come out in the wrong size.
        g_font->SetSize(SCREEN_FONT_SIZE, SCREEN_FONT_SIZE);
        g_font->DrawEnd();
        if (blinkOn)
            nameField.DrawCursor();
        return;
    }
    if (statusShown) {
        if (statusLine1)
            g_font->DrawString(statusLine1, statusLine1X, ONLINE_STATUS_LINE1_TOP);
        if (statusLine2) {
            g_font->SetSize(ONLINE_STATUS_LINE2_SIZE, ONLINE_STATUS_LINE2_SIZE);
            g_font->DrawString(statusLine2, statusLine2X, ONLINE_STATUS_LINE2_TOP);
            g_font->SetSize(SCREEN_FONT_SIZE, SCREEN_FONT_SIZE);
        }
    } else {
        g_font->SetSize(heading->size, heading->size);
        g_font->DrawString(heading->text, headingX, heading->top);
        g_font->SetSize(SCREEN_FONT_SIZE, SCREEN_FONT_SIZE);
    }
    if (buttons)
        menu.DrawItems();
    DrawRows();
    // The markers, like the text cursor, are drawn after the font's begin and end pair, which
    // encloses only text.
    g_font->DrawEnd();
    if (buttons)
        menu.DrawMarkers();
}

void CGui_OnlineHighscore::DrawRows() {
    const bool blinkOn = menu.AreMarkersVisible();
    int top = ONLINE_ROW_TOP;
    for (const OnlineScoreRow& row : rows) {
        if (!row.valid)
            continue;
        // The own row is left out in one half of the blink, but top still moves on below, so the
        // rows under it keep their places.
        if (!(row.highlight && blinkOn)) {
            // Room for the longest value: "(-2147483648)" is 13 characters and a NUL.
            char level[16];
            std::snprintf(level, sizeof level, "(%d)", int(row.level));
            g_font->DrawIntL(int(row.rank), ONLINE_RANK_X, top);
            g_font->DrawString(row.name, ONLINE_NAME_X, top);
            g_font->DrawIntR(int(row.score), ONLINE_SCORE_RIGHT, top);
            g_font->DrawStringR(level, ONLINE_LEVEL_RIGHT, top);
        }
        top += ONLINE_ROW_SPACING;
    }
}
