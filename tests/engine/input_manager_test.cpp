// Action bindings filling the per-step buffer, read from a scripted input.
#include "input_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// Input whose state the test sets before every step.
class ScriptedInput final : public IInput {
public:
    // Each query is recorded before it is answered, so a test can check which keys the manager
    // read and in what order, not just the outcome.
    bool IsKeyDown(int key) override {
        keysAsked.push_back(key);
        return keys.count(key) != 0;
    }
    bool IsKeyUp(int key) override { return !IsKeyDown(key); }
    // No edge is detected here: a held key answers true on every step. The single report that the
    // edge test expects must therefore come from what the manager itself remembers of the previous
    // step.
    bool KeyPressed(int key) override { return IsKeyDown(key); }
    bool MouseButtonDown(int button) override { return buttons.count(button) != 0; }
    bool MouseButtonUp(int button) override { return !MouseButtonDown(button); }
    bool MouseButtonPressed(int button) override { return MouseButtonDown(button); }
    int GetMouseDX() override { return dx; }
    int GetMouseDY() override { return dy; }

    std::set<int> keys;
    std::set<int> buttons;
    int dx = 0;
    int dy = 0;
    std::vector<int> keysAsked;
};

BindingCondition Key(int code) { return BindingCondition{1, code, 0, SOURCE_KEY}; }
BindingCondition Button(int code) { return BindingCondition{1, code, 0, SOURCE_MOUSE_BUTTON}; }
BindingCondition Axis(int code) { return BindingCondition{1, code, 0, SOURCE_MOUSE_AXIS}; }
// All zeros, so the condition is switched off. Digital and Analog put it in the place of B to let
// A decide alone.
BindingCondition Off() { return BindingCondition{0, 0, 0, 0}; }

ActionBinding Digital(int action, bool continuous, BindingCondition a, BindingCondition b = Off()) {
    return ActionBinding{action, BINDING_DIGITAL, (uint8_t)continuous, a, b};
}

ActionBinding Analog(int action, bool continuous, BindingCondition a) {
    return ActionBinding{action, BINDING_ANALOG, (uint8_t)continuous, a, Off()};
}

class ActionBindings : public ::testing::Test {
protected:
    void SetUp() override {
        manager.SetInput(&input);
        std::memset(&buffer, 0, sizeof(buffer));
        // Step() leaves the stamp alone, so 77 turns up in an entry when the manager has written
        // it in that step, while a cleared entry shows 0.
        buffer.stamp = 77;
    }

    // The table points into the member vector, so the list has to stay alive and must not be
    // resized after this call. In return, a test can edit bindings[i] between steps and the
    // manager sees the change.
    void Install(std::vector<ActionBinding> list) {
        bindings = std::move(list);
        table.count = (int32_t)bindings.size();
        table.bindings = bindings.data();
        manager.SetBindings(&table);
    }

    // One logic step as the frame runs it: clear entries and count, then fill.
    void Step() {
        std::memset(buffer.entries, 0, sizeof(buffer.entries));
        buffer.count = 0;
        manager.FillActionBuffer(&buffer);
    }

    ScriptedInput input;
    CInputManager manager;
    ActionBuffer buffer;
    std::vector<ActionBinding> bindings;
    ActionBindingTable table{0, nullptr};
};

TEST_F(ActionBindings, WithoutATableTheBufferStaysEmpty) {
    input.keys = {0x39};
    input.dx = 5;
    Step();
    EXPECT_EQ(buffer.count, 0);
    for (const ActionEntry& entry : buffer.entries)
        EXPECT_EQ(entry.value, 0);
    // The key is still held and the binding is continuous, so it would report if the table were in
    // use. A count of 0 shows that a null table detaches the previous one.
    Install({Digital(1, true, Key(0x39))});
    manager.SetBindings(nullptr);
    Step();
    EXPECT_EQ(buffer.count, 0);
}

TEST_F(ActionBindings, EdgeBindingReportsOnlyTheFirstStepOfAHold) {
    Install({Digital(3, false, Key(0x39))});
    input.keys = {0x39};
    std::vector<int> values;
    for (int step = 0; step < 10; ++step) {
        Step();
        values.push_back(buffer.entries[3].value);
    }
    EXPECT_EQ(values, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The tenth step wrote nothing, so the entry keeps the zeros that Step() put there, stamp
    // included.
    EXPECT_EQ(buffer.entries[3].stamp, 0);

    // One step with the key up is enough to re-arm the binding, and the next press is reported as
    // 1 again.
    input.keys.clear();
    Step();
    EXPECT_EQ(buffer.count, 0);
    input.keys = {0x39};
    Step();
    EXPECT_EQ(buffer.entries[3].value, 1);
    EXPECT_EQ(buffer.entries[3].stamp, 77);
    EXPECT_EQ(buffer.count, 1);
}

TEST_F(ActionBindings, ContinuousBindingReportsEveryStepItHolds) {
    Install({Digital(2, true, Button(1))});
    input.buttons = {1};
    for (int step = 0; step < 3; ++step) {
        Step();
        EXPECT_EQ(buffer.entries[2].value, 1) << step;
    }
    // Another button is held instead of none, so the 0 also proves that the binding looks at its
    // own code.
    input.buttons = {0};
    Step();
    EXPECT_EQ(buffer.entries[2].value, 0);
}

TEST_F(ActionBindings, AnalogAxisGivesTheStepsMovement) {
    Install({Analog(7, true, Axis(0)), Analog(8, true, Axis(1))});
    // An axis without movement adds nothing to the count: {0, 0} gives 0, {-3, 2} gives 2 and {0,
    // -9} gives 1. Negative movement is passed on with its sign.
    const int moves[][2] = {{5, 0}, {0, 0}, {-3, 2}, {0, -9}};
    for (const auto& move : moves) {
        input.dx = move[0];
        input.dy = move[1];
        Step();
        EXPECT_EQ(buffer.entries[7].value, move[0]);
        EXPECT_EQ(buffer.entries[8].value, move[1]);
        EXPECT_EQ(buffer.count, (move[0] != 0) + (move[1] != 0));
    }
}

TEST_F(ActionBindings, LaterBindingOfTheSameActionWinsAndBothCount) {
    // Both bindings write entry 5 in table order, first 1 from the key and then 12 from the axis.
    // The count goes up per report, not per distinct action, hence 2.
    Install({Digital(5, true, Key(0x10)), Analog(5, true, Axis(0))});
    input.keys = {0x10};
    input.dx = 12;
    Step();
    EXPECT_EQ(buffer.count, 2);
    EXPECT_EQ(buffer.entries[5].value, 12);
}

TEST_F(ActionBindings, ConditionBIsTriedOnlyWhenAGivesNothing) {
    Install({Digital(4, false, Key(0x1C), Key(0x9C))});
    ActionBinding& binding = bindings[0];

    input.keys = {0x9C}; // only B
    Step();
    EXPECT_EQ(buffer.entries[4].value, 1);
    EXPECT_EQ(binding.conditionB.result, 1);

    input.keys = {0x1C, 0x9C}; // A fires; B is not read in this step
    input.keysAsked.clear();
    // The result is zeroed by hand so that a read of B would show twice, as 0x9C in keysAsked and
    // as 1 in the result. The action was reported through B one step earlier, yet A's own press
    // still counts as new and gives 1.
    binding.conditionB.result = 0;
    Step();
    EXPECT_EQ(buffer.entries[4].value, 1);
    EXPECT_EQ(input.keysAsked, (std::vector<int>{0x1C}));
    EXPECT_EQ(binding.conditionB.result, 0);

    // A disabled: B alone decides.
    binding.conditionA.enabled = 0;
    input.keys = {0x1C};
    input.keysAsked.clear();
    Step();
    EXPECT_EQ(input.keysAsked, (std::vector<int>{0x9C}));
    EXPECT_EQ(buffer.count, 0);
}

TEST_F(ActionBindings, ActionsOutsideTheBufferAreSkipped) {
    // Entries run from 0 to 63, so 64 is the first index past the end. The valid binding stands
    // last to show that skipped ones do not stop the walk through the table.
    Install({Digital(-1, true, Key(0x20)), Digital(64, true, Key(0x20)),
             Digital(1000, true, Key(0x20)), Digital(63, true, Key(0x20))});
    input.keys = {0x20};
    Step();
    EXPECT_EQ(buffer.count, 1);
    EXPECT_EQ(buffer.entries[63].value, 1);
    EXPECT_EQ(bindings[0].conditionA.result, 0);
}

TEST_F(ActionBindings, KeyCodesAreMaskedAndOddCombinationsLeaveTheResult) {
    Install({Digital(1, true, Key(0x13F)), Digital(2, true, Axis(0)), Analog(3, true, Key(0x3F)),
             Analog(4, true, Axis(5))});
    // Preset results show whether the manager writes them. The 9 reaches entry 2 unchanged, and
    // the zeros of the analog key and of axis 5 stay zero although key 0x3F is held and dx is 4.
    bindings[1].conditionA.result = 9;
    bindings[2].conditionA.result = 0;
    bindings[3].conditionA.result = 0;
    input.keys = {0x3F};
    input.dx = 4;
    Step();
    EXPECT_EQ(buffer.entries[1].value, 1);
    // Digital with an axis source: nothing is read, the stale result stands and is reported.
    EXPECT_EQ(buffer.entries[2].value, 9);
    EXPECT_EQ(buffer.entries[3].value, 0);
    EXPECT_EQ(buffer.entries[4].value, 0);
}

TEST_F(ActionBindings, NullInputIsIgnored) {
    // The input set in SetUp stays in use, so the held key is still reported.
    manager.SetInput(nullptr);
    Install({Digital(1, true, Key(0x39))});
    input.keys = {0x39};
    Step();
    EXPECT_EQ(buffer.entries[1].value, 1);
}

} // namespace
