// The factory makes every state of the game's table by its id, hidden until its Init.
#include "state_factory.h"

#include "engine_state.h"
#include "game/state_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

TEST(ScreenFactoryTest, EachStateComesFromItsIdUninitialised) {
    for (const StateRow& row : kStateRows) {
        std::unique_ptr<IEngineState> state(CreateGameState(row.id));
        ASSERT_NE(state, nullptr) << row.name << " " << row.id;
        IEngineState& made = *state;
        EXPECT_EQ(typeid(made), row.type) << row.id;
        EXPECT_STREQ(state->GetName(), row.name) << row.id;
        EXPECT_EQ(state->GetMessageMask(), row.mask) << row.id;
        EXPECT_EQ(state->IsExclusive(), row.exclusive) << row.id;
        // Built but not initialised: it ignores Escape.
        EXPECT_FALSE(state->OnEscape()) << row.id;
    }
}

} // namespace
