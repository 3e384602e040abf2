// The fixture of the menus' tests: the menu alone in the slots with the cursor off its items,
// fixed steps with what the test pressed, and clicks on its items.
#pragma once

#include "menu_layout.h"
#include "screen_fakes.h"

#include <set>

template <class Menu> class MenuTest : public ScreenTest {
protected:
    explicit MenuTest(const MenuLayout& itemLayout) : layout(itemLayout) {}

    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(menu.Init());
        engine.slots = {&menu};
        cursor.MoveTo(5.0f, 5.0f);
    }

    void Send(int message) { menu.OnMessage(message, nullptr); }

    void Step(std::set<int> keys = {}, std::set<int> buttons = {}) {
        input.keys = keys;
        input.buttons = buttons;
        menu.Update(nullptr, 1.0f / 150.0f);
        input.Clear();
    }

    void PointAt(int item) { cursor.MoveTo(400.0f, layout.centres[item]); }

    // A left click on the item, in a step of its own after the hover.
    void ClickOn(int item) {
        PointAt(item);
        Step();
        engine.calls.clear();
        Step({}, {0});
    }

    Menu menu;
    const MenuLayout& layout;
};
