// The factory makes the screens by their ids, each hidden and with its name and mask.
#include "state_factory.h"

#include "engine_state.h"
#include "state_ids.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ScreenFactoryTest, TheScreensComeFromTheirIds) {
    const struct {
        int id;
        const char* name;
        uint32_t mask;
        bool exclusive; // before Init
    } cases[] = {
        {STATE_CHOOSE_LANGUAGE, "CGui_ChooseLanguage", 0, false},
        {STATE_INTRO, "CGui_Intro", 0, true},
        {STATE_SCOREBOARD, "CGui_Scoreboard", 3, false},
        {STATE_NEW_LEVEL, "CGui_NewLevel", 2, false},
        {STATE_BONUS_TALLY, "CGui_NewLevel", 2, false},
        {STATE_LOGGA, "CGui_Logga", 2, false},
        {STATE_ESCAPE_MENU, "CGui_EscapeMenu", 2, false},
        {STATE_MAIN_MENU, "CGui_EscapeMenu", 2, false},
        {STATE_HIGHSCORE, "CGui_Highscore", 2, false},
        {STATE_GAME_OVER, "CGui_GameOver", 2, false},
        {STATE_ENTER_HIGHSCORE, "CGui_EnterHighscore", 2, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<IEngineState> state(CreateGameState(c.id));
        ASSERT_NE(state, nullptr) << c.id;
        EXPECT_STREQ(state->GetName(), c.name);
        EXPECT_EQ(state->GetMessageMask(), c.mask) << c.name;
        EXPECT_EQ(state->IsExclusive(), c.exclusive) << c.name;
        // Built but not initialised: it draws nothing and ignores input and Escape.
        EXPECT_FALSE(state->OnEscape()) << c.name;
    }
}

} // namespace
