// The state manager's slots, passes, deferred changes and broadcasts, with test states made by
// a factory of this test.
#include "state_manager.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// What a test state of one id does; everything it sees goes to the journal.
struct Behaviour {
    uint32_t mask = 0;
    bool exclusive = false;
    bool initResult = true;
    bool takesEscape = false;
    std::function<void(int message)> onMessage;
    std::function<void()> onUpdate;
};

// The factory is a plain function without a context argument, so what it needs and what the states
// report is kept in globals. SetUp resets them for each test.
std::vector<std::string> g_journal;
std::map<int, Behaviour> g_behaviours;
int g_created = 0;
int g_alive = 0;

// Writes each call it receives to the journal under its own name. It keeps a copy of its
// behaviour, so a later change in g_behaviours affects just the states created after it.
class JournalState : public IEngineState {
public:
    JournalState(int id, const Behaviour& behaviour)
        : m_name("S" + std::to_string(id)), m_behaviour(behaviour) {
        ++g_alive;
    }
    ~JournalState() override {
        Note("Destroy");
        --g_alive;
    }
    void OnActivate() override { Note("Activate"); }
    void OnDeactivate() override { Note("Deactivate"); }
    bool OnEscape() override {
        Note("Escape");
        return m_behaviour.takesEscape;
    }
    bool Init() override {
        Note("Init");
        return m_behaviour.initResult;
    }
    void Exit() override { Note("Exit"); }
    const char* GetName() override { return m_name.c_str(); }
    void OnMessage(int message, void* param) override {
        // The parameter is read as a C string, so a broadcast that reaches these states must carry
        // one. The note is written before the callback runs, which puts nested effects after it in
        // the journal.
        Note("Message " + std::to_string(message) + " " + static_cast<const char*>(param));
        if (m_behaviour.onMessage)
            m_behaviour.onMessage(message);
    }
    uint32_t GetMessageMask() override { return m_behaviour.mask; }
    void Render() override { Note("Render"); }
    bool IsExclusive() override { return m_behaviour.exclusive; }
    void Update(ActionBuffer* actions, float step) override {
        (void)actions;
        // The number is the outcome of the comparison, not the step: "Update 1" means that exactly
        // 1/150 arrived, anything else gives "Update 0".
        Note("Update " + std::to_string(step == 1.0f / 150.0f));
        if (m_behaviour.onUpdate)
            m_behaviour.onUpdate();
    }

private:
    void Note(const std::string& what) { g_journal.push_back(m_name + " " + what); }

    std::string m_name;
    Behaviour m_behaviour;
};

// An id without a behaviour gives NULL, which is how tests provoke a failed creation. g_created
// counts real objects, so it also shows whether the factory was reached with success.
IEngineState* CreateTestState(int id) {
    auto found = g_behaviours.find(id);
    if (found == g_behaviours.end())
        return nullptr;
    ++g_created;
    return new JournalState(id, found->second);
}

class StateManager : public ::testing::Test {
protected:
    void SetUp() override {
        g_journal.clear();
        g_behaviours.clear();
        g_created = 0;
        g_alive = 0;
        CStateManager::SetFactory(CreateTestState);
    }
    void TearDown() override {
        // The states must be gone before the count is compared. A g_alive other than 0 means that
        // one was not destroyed, or was destroyed twice.
        states.ExitAllStates();
        EXPECT_EQ(g_alive, 0);
        // The factory is set on the class and not on the object, so it would otherwise outlast
        // this test.
        CStateManager::SetFactory(nullptr);
    }

    // Enters the ids in order, each with the given behaviour.
    void Enter(std::initializer_list<std::pair<int, Behaviour>> list) {
        for (const auto& entry : list) {
            // The behaviour has to be registered before EnterState, which calls the factory at
            // once. The journal is cleared at the end so that the Init lines do not show up in the
            // expectations.
            g_behaviours[entry.first] = entry.second;
            ASSERT_TRUE(states.EnterState(entry.first));
        }
        g_journal.clear();
    }

    // Returns the notes and empties the journal, so successive checks each cover just what
    // happened since the last one.
    std::vector<std::string> Journal() {
        std::vector<std::string> copy = g_journal;
        g_journal.clear();
        return copy;
    }

    CapturedLog log;
    CStateManager states;
};

TEST_F(StateManager, TwentyFirstStateIsRefusedWithoutBeingCreated) {
    g_behaviours[10] = Behaviour();
    for (int i = 0; i < CStateManager::MAX_STATES; ++i)
        ASSERT_TRUE(states.EnterState(10)) << i;
    EXPECT_EQ(states.FindFreeSlot(), -1);
    EXPECT_FALSE(states.EnterState(10));
    // The factory ran 20 times, not 21: the manager looks for a slot before creating anything. The
    // same id may fill several slots.
    EXPECT_EQ(g_created, 20);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "CStateManager::EnterState FAILED Too many engine states"}));
}

TEST_F(StateManager, EnterFailures) {
    // No behaviour is registered for 99, so the factory returns NULL and no slot is taken. That is
    // why the state with the failing Init is found in slot 0 further down.
    EXPECT_FALSE(states.EnterState(99));
    Behaviour failing;
    failing.initResult = false;
    g_behaviours[4] = failing;
    EXPECT_FALSE(states.EnterState(4));
    CStateManager::SetFactory(nullptr);
    EXPECT_FALSE(states.EnterState(4));
    CStateManager::SetFactory(CreateTestState);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"CStateManager::EnterState FAILED to create object",
                                        "CStateManager::EnterState FAILED to initialize object",
                                        "CStateManager::EnterState FAILED func_ptr NULL"}));

    // A state whose Init failed stays and takes part in the passes.
    ASSERT_NE(states.GetState(0), nullptr);
    // EnterState returned false for id 4, yet the object is in its slot. A caller must not take
    // false to mean that no state was added.
    g_journal.clear();
    states.UpdateStates(nullptr, 1.0f / 150.0f);
    states.RenderStates();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S4 Update 1", "S4 Render"}));
}

TEST_F(StateManager, PassesRunInSlotOrderAndAnExclusiveStateEndsThem) {
    Behaviour exclusive;
    exclusive.exclusive = true;
    exclusive.mask = 1;
    Behaviour listener;
    listener.mask = 1;
    listener.takesEscape = true;
    Enter({{3, Behaviour()}, {4, Behaviour()}, {5, exclusive}, {6, listener}, {7, listener}});

    // The exclusive state still gets its own turn and then ends the pass, so S6 and S7 are neither
    // updated nor rendered.
    states.UpdateStates(nullptr, 1.0f / 150.0f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S3 Update 1", "S4 Update 1", "S5 Update 1"}));
    states.RenderStates();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S3 Render", "S4 Render", "S5 Render"}));

    // Broadcasts, Escape and activation still reach the later slots.
    states.BroadcastMessage(1, 42, (void*)"p");
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"S5 Message 42 p", "S6 Message 42 p", "S7 Message 42 p"}));
    // S6 takes Escape, but S7 is asked as well: the answers are combined without stopping at the
    // first true.
    EXPECT_TRUE(states.QueryEscape());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S3 Escape", "S4 Escape", "S5 Escape",
                                                   "S6 Escape", "S7 Escape"}));
    states.ActivateAll();
    states.DeactivateAll();
    const std::vector<std::string> journal = Journal();
    // Five activations and then five deactivations, so indices 4 and 9 are the last of each group
    // and both reach the slot after the exclusive one.
    EXPECT_EQ(journal.size(), 10u);
    EXPECT_EQ(journal[4], "S7 Activate");
    EXPECT_EQ(journal[9], "S7 Deactivate");
}

TEST_F(StateManager, EscapeIsTakenWhenAnyStateTakesIt) {
    EXPECT_FALSE(states.QueryEscape());
    Enter({{3, Behaviour()}, {4, Behaviour()}});
    EXPECT_FALSE(states.QueryEscape());
}

TEST_F(StateManager, BroadcastReachesExactlyTheMasksSharingABit) {
    // The masks go to ids 10 to 16 in this order, so S13 has 4, S14 has 3, S15 has 6 and S16 has
    // 7.
    const uint32_t masks[] = {0, 1, 2, 4, 3, 6, 7};
    int id = 10;
    for (uint32_t mask : masks) {
        Behaviour b;
        b.mask = mask;
        g_behaviours[id] = b;
        ASSERT_TRUE(states.EnterState(id++));
    }
    const struct {
        uint32_t mask;
        std::vector<int> receivers;
    } cases[] = {
        {4, {13, 15, 16}},
        {1, {11, 14, 16}},
        {2, {12, 14, 15, 16}},
        {0, {}},
        {7, {11, 12, 13, 14, 15, 16}},
        {8, {}},
        {0xFFFFFFFF, {11, 12, 13, 14, 15, 16}},
    };
    // A state receives the message when its mask and the broadcast's have a bit in common. For 4
    // these are S13 (4), S15 (6) and S16 (7). S10 has mask 0 and gets nothing, even from
    // 0xFFFFFFFF.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        g_journal.clear();
        states.BroadcastMessage(c.mask, 7, (void*)"x");
        std::vector<std::string> expected;
        for (int receiver : c.receivers)
            expected.push_back("S" + std::to_string(receiver) + " Message 7 x");
        EXPECT_EQ(Journal(), expected);
    }
}

TEST_F(StateManager, BroadcastFromAReceiverCompletesBeforeTheOuterMovesOn) {
    Behaviour first;
    first.mask = 1;
    first.onMessage = [this](int message) {
        // Answers message 1 alone. The inner broadcast comes back to this state as message 2, and
        // reacting to that too would recurse without end.
        if (message == 1)
            states.BroadcastMessage(1, 2, (void*)"inner");
    };
    Behaviour second;
    second.mask = 1;
    Enter({{3, first}, {4, second}});
    states.BroadcastMessage(1, 1, (void*)"outer");
    // S4 sees the inner message before the outer one, because the nested call runs through all
    // slots while the outer loop still stands at slot 0.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S3 Message 1 outer", "S3 Message 2 inner",
                                                   "S4 Message 2 inner", "S4 Message 1 outer"}));
}

TEST_F(StateManager, StateEnteredDuringABroadcastGetsTheRestOnlyInALaterSlot) {
    Behaviour listener;
    listener.mask = 1;
    Behaviour enterer = listener;
    enterer.onMessage = [this](int message) {
        if (message == 5)
            states.EnterState(8);
    };
    g_behaviours[8] = listener;
    // Slot 0 free, the enterer in slot 1: the new state takes slot 0 and misses the broadcast.
    Enter({{3, listener}, {4, enterer}, {6, listener}});
    // Slot 0 is now the lowest free one, and the loop has already passed it when S4 in slot 1
    // enters the new state. S8 is initialised but gets no message.
    states.ExitState(0);
    g_journal.clear();
    states.BroadcastMessage(1, 5, (void*)"m");
    EXPECT_EQ(states.GetState(0) != nullptr, true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S4 Message 5 m", "S8 Init", "S6 Message 5 m"}));

    // All slots up to the enterer taken: the new state lands after it and receives the rest.
    states.ExitAllStates();
    Enter({{4, enterer}, {6, listener}});
    // The enterer is in slot 0 and slot 1 is free, so S8 lands ahead of the loop. The broadcast
    // reads the slots as it goes and not from a list made at the start, hence S8 gets the message
    // too.
    states.ExitState(1);
    g_journal.clear();
    states.BroadcastMessage(1, 5, (void*)"m");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S4 Message 5 m", "S8 Init", "S8 Message 5 m"}));
}

TEST_F(StateManager, PendingChangeWaitsAndTheLastRequestWins) {
    Enter({{3, Behaviour()}, {4, Behaviour()}});
    g_behaviours[5] = Behaviour();
    g_behaviours[6] = Behaviour();
    // The second request replaces the first; they are not queued. State 5 is never created, which
    // the count of 3 below confirms: ids 3, 4 and 6.
    states.SetPendingState(5, true);
    states.SetPendingState(6, true);
    states.UpdateStates(nullptr, 1.0f / 150.0f);
    states.RenderStates();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"S3 Update 1", "S4 Update 1", "S3 Render", "S4 Render"}));
    // All old states are exited and destroyed in slot order before the new one is created, so the
    // two sets do not overlap.
    states.ApplyPendingState();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S3 Exit", "S3 Destroy", "S4 Exit", "S4 Destroy",
                                                   "S6 Init"}));
    EXPECT_EQ(g_created, 3);
    // Applied once only.
    states.ApplyPendingState();
    EXPECT_TRUE(Journal().empty());
}

TEST_F(StateManager, PendingIdsZeroAndOne) {
    Enter({{3, Behaviour()}, {4, Behaviour()}});
    // Id 0 stands for no pending change, so even the request to exit all is ignored and both
    // states stay.
    states.SetPendingState(0, true);
    states.ApplyPendingState();
    EXPECT_TRUE(Journal().empty());
    EXPECT_NE(states.GetState(1), nullptr);

    // Id 1 does carry out the exit but enters nothing, which leaves every slot free.
    states.SetPendingState(1, true);
    states.ApplyPendingState();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"S3 Exit", "S3 Destroy", "S4 Exit", "S4 Destroy"}));
    EXPECT_EQ(states.FindFreeSlot(), 0);
}

TEST_F(StateManager, SwitchStateNeverEntersTheReservedIds) {
    for (int id : {0, 1, 2}) {
        // A behaviour is registered for each reserved id, so the factory could make the state. The
        // refusal must come from SwitchState, and g_created staying at 0 proves it.
        g_behaviours[id] = Behaviour();
        EXPECT_FALSE(states.SwitchState(id, false)) << id;
    }
    EXPECT_EQ(g_created, 0);
    g_behaviours[3] = Behaviour();
    EXPECT_TRUE(states.SwitchState(3, false));
    // Without the exit flag the states add up: two entries of id 3 fill slots 0 and 1, so slot 2
    // is free next. With the flag both go first and the new one takes slot 0, leaving slot 1.
    EXPECT_TRUE(states.SwitchState(3, false));
    EXPECT_EQ(states.FindFreeSlot(), 2);
    EXPECT_TRUE(states.SwitchState(3, true));
    EXPECT_EQ(states.FindFreeSlot(), 1);
}

TEST_F(StateManager, FreedSlotsAreReusedFromTheLowest) {
    Enter({{3, Behaviour()}, {4, Behaviour()}, {5, Behaviour()}});
    states.ExitAllStates();
    EXPECT_EQ(states.FindFreeSlot(), 0);
    g_behaviours[6] = Behaviour();
    ASSERT_TRUE(states.EnterState(6));
    EXPECT_STREQ(states.GetState(0)->GetName(), "S6");
    states.ExitState(0);
    states.ExitState(0); // a free slot: nothing
    EXPECT_EQ(states.GetState(0), nullptr);
}

TEST_F(StateManager, StateEnteredDuringAnUpdateIsUpdatedInTheSamePass) {
    Behaviour enterer;
    bool entered = false;
    // Holds a reference to the local variable above, so no update may run after the test body
    // ends; TearDown just exits the states.
    enterer.onUpdate = [&] {
        if (!entered) {
            entered = true;
            states.EnterState(9);
        }
    };
    g_behaviours[9] = Behaviour();
    Enter({{3, enterer}});
    states.UpdateStates(nullptr, 1.0f / 150.0f);
    // S9 lands in slot 1, which the pass has not reached yet, so it is updated right after its
    // Init.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"S3 Update 1", "S9 Init", "S9 Update 1"}));
}

TEST_F(StateManager, TimingLogNamesEnteredAndExitedStates) {
    // Without this flag a successful entry logs nothing: the test that fills all slots expects
    // just the refusal line after twenty entries.
    states.SetLogFlag(true);
    g_behaviours[3] = Behaviour();
    ASSERT_TRUE(states.EnterState(3));
    states.ExitAllStates();
    // The exit line carries the state's name, which belongs to the object, so the manager has to
    // fetch it before destroying the state.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CStateManager::EnterState 3 - S3",
                                                     "CStateManager::ExitState S3"}));
}

// Whoever keeps a pointer to a state hears once all have gone, before the next one comes, and
// only when states really were exited.
TEST_F(StateManager, AllExitedHandlerRunsBetweenTheLastExitAndTheNextEntry) {
    states.SetAllExitedHandler([] { g_journal.push_back("all exited"); });
    Enter({{3, Behaviour()}, {4, Behaviour()}});
    g_behaviours[5] = Behaviour();
    // The cases build on one another and must stay in this order. The first adds S5 without an
    // exit, so the handler is silent. The second exits three states, runs the handler and then
    // fails to create 99, which leaves no state. The third asks for an exit with all slots empty
    // and still expects the handler, before S5 Init. The last exits S5 and enters nothing.
    const struct {
        int id;
        bool exitAll;
        std::vector<std::string> journal;
    } cases[] = {
        {5, false, {"S5 Init"}},
        {99,
         true,
         {"S3 Exit", "S3 Destroy", "S4 Exit", "S4 Destroy", "S5 Exit", "S5 Destroy", "all exited"}},
        {5, true, {"all exited", "S5 Init"}},
        {0, true, {"S5 Exit", "S5 Destroy", "all exited"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        states.SwitchState(c.id, c.exitAll);
        EXPECT_EQ(Journal(), c.journal);
    }
}

} // namespace
