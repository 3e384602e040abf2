// Keyboard and mouse queries over scripted DirectInput devices: presses, masking, failed reads
// and the set-up failures with their log lines.
#include "input.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each set-up call returns its own result field, DI_OK by default, so a test can make one step
// fail and leave the others working.
class ScriptedDevice : public IDirectInputDeviceA {
public:
    // Just notes the call. The device is a member of ScriptedDirectInput, so it must not delete
    // itself, and tests can still look at it after Kill().
    ULONG Release() override {
        released = true;
        return 0;
    }
    HRESULT SetCooperativeLevel(HWND, DWORD flags) override {
        cooperativeFlags = flags;
        return cooperativeResult;
    }
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
        dataFormat = format;
        return formatResult;
    }
    HRESULT Acquire() override { return acquireResult; }
    HRESULT Unacquire() override { return unacquireResult; }
    HRESULT GetDeviceState(DWORD size, LPVOID data) override {
        // A failed read returns before touching the caller's memory, so whatever the queries
        // answer afterwards is the input object's own doing.
        if (readResult != DI_OK)
            return readResult;
        // The requested size tells which state is wanted: 256 bytes for the key table,
        // sizeof(DIMOUSESTATE) for the mouse. Another size succeeds without copying anything.
        if (size == 256)
            std::memcpy(data, keys, 256);
        else if (size == sizeof(DIMOUSESTATE))
            std::memcpy(data, &mouse, sizeof(mouse));
        return DI_OK;
    }

    HRESULT cooperativeResult = DI_OK;
    HRESULT formatResult = DI_OK;
    HRESULT acquireResult = DI_OK;
    HRESULT unacquireResult = DI_OK;
    HRESULT readResult = DI_OK;
    DWORD cooperativeFlags = 0;
    const DIDATAFORMAT* dataFormat = nullptr;
    bool released = false;
    uint8_t keys[256] = {};
    DIMOUSESTATE mouse = {};
};

class ScriptedDirectInput : public IDirectInputA {
public:
    ULONG Release() override { return 0; }
    HRESULT CreateDevice(REFGUID guid, IDirectInputDeviceA** out, LPVOID) override {
        // A GUID other than the keyboard's yields the mouse. On failure *out is left as it was, so
        // the null device expected after a failed CreateDevice is not put there by this double.
        const bool isKeyboard = std::memcmp(&guid, &GUID_SysKeyboard, sizeof(GUID)) == 0;
        if (createResult != DI_OK)
            return createResult;
        *out = isKeyboard ? static_cast<IDirectInputDeviceA*>(&keyboard) : &mouse;
        return DI_OK;
    }

    HRESULT createResult = DI_OK;
    ScriptedDevice keyboard;
    ScriptedDevice mouse;
};

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(input.ioKeyboard.Init(nullptr, &directInput));
        ASSERT_TRUE(input.ioMouse.Init(nullptr, &directInput));
        // The lines logged by the two Init calls are dropped, so a test that compares the whole
        // log sees just what it caused itself.
        log.Clear();
    }

    // DirectInput marks a held key by the high bit of its byte, hence 0x80. The change reaches the
    // queries with the next input.Update(), which reads the table.
    void Press(int key) { directInput.keyboard.keys[key] = 0x80; }
    void Release(int key) { directInput.keyboard.keys[key] = 0; }

    // Members are destroyed in reverse order, so input goes first, while the devices it points to
    // and the log still exist. Keep this order when adding members.
    CapturedLog log;
    ScriptedDirectInput directInput;
    CInput input;
};

TEST_F(Input, DevicesAreSharedReadInTheBackgroundAndUseTheStandardFormats) {
    EXPECT_EQ(directInput.keyboard.cooperativeFlags,
              (DWORD)(DISCL_NONEXCLUSIVE | DISCL_BACKGROUND));
    // The same two flags as a plain number: non-exclusive is 2 and background is 8, together 10.
    EXPECT_EQ(directInput.mouse.cooperativeFlags, (DWORD)10);
    EXPECT_EQ(directInput.keyboard.dataFormat, &c_dfDIKeyboard);
    EXPECT_EQ(directInput.mouse.dataFormat, &c_dfDIMouse);
}

TEST_F(Input, HeldKeyIsPressedInItsFirstStepOnly) {
    Press(DIK_SPACE);
    std::vector<bool> pressed, down;
    for (int step = 0; step < 5; ++step) {
        // One Update() is one step. KeyPressed compares the new state with that of the step
        // before, so it is true in step 0 and false in steps 1 to 4, while IsKeyDown stays true
        // throughout.
        input.Update();
        pressed.push_back(input.KeyPressed(DIK_SPACE));
        down.push_back(input.IsKeyDown(DIK_SPACE));
    }
    EXPECT_EQ(pressed, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(down, (std::vector<bool>{true, true, true, true, true}));
    EXPECT_FALSE(input.IsKeyUp(DIK_SPACE));
    Release(DIK_SPACE);
    // The release shows after this read. Without it the queries would still answer from the state
    // of the fifth step.
    input.Update();
    EXPECT_TRUE(input.IsKeyUp(DIK_SPACE));
    EXPECT_FALSE(input.KeyPressed(DIK_SPACE));
}

TEST_F(Input, KeysAreMaskedToEightBits) {
    Press(DIK_F5);
    input.Update();
    // The low byte of each value is 0x3F, the code of DIK_F5: 0x13F and 0x73F lose their upper
    // bits, and -0xC1 is 0xFFFFFF3F in two's complement. 0x40 is the counter-check, a neighbouring
    // key that is up.
    for (int key : {0x3F, 0x13F, 0x73F, -0xC1}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(input.IsKeyDown(key));
        EXPECT_TRUE(input.KeyPressed(key));
    }
    EXPECT_FALSE(input.IsKeyDown(0x40));
}

TEST_F(Input, MouseMovementIsPerStepAndButtonsKeepTheirOrder) {
    directInput.mouse.mouse.lX = 7;
    directInput.mouse.mouse.lY = -3;
    directInput.mouse.mouse.rgbButtons[1] = 0x80;
    input.Update();
    EXPECT_EQ(input.GetMouseDX(), 7);
    EXPECT_EQ(input.GetMouseDY(), -3);
    EXPECT_FALSE(input.MouseButtonDown(0));
    EXPECT_TRUE(input.MouseButtonDown(1));
    EXPECT_TRUE(input.MouseButtonPressed(1));
    EXPECT_TRUE(input.MouseButtonUp(2));

    // Just the movement is reset; button 1 keeps its 0x80. The second step therefore finds it down
    // but no longer newly pressed.
    directInput.mouse.mouse.lX = 0;
    directInput.mouse.mouse.lY = 0;
    input.Update();
    EXPECT_EQ(input.GetMouseDX(), 0);
    EXPECT_EQ(input.GetMouseDY(), 0);
    EXPECT_TRUE(input.MouseButtonDown(1));
    EXPECT_FALSE(input.MouseButtonPressed(1));
}

TEST_F(Input, ButtonsOutsideZeroToThreeAnswerFalse) {
    // With all four buttons held, a false for another index cannot come from a button that happens
    // to be up.
    for (BYTE& button : directInput.mouse.mouse.rgbButtons)
        button = 0x80;
    input.Update();
    for (int button = 0; button < 4; ++button)
        EXPECT_TRUE(input.MouseButtonDown(button)) << button;
    for (int button : {-1, 4, 5, 16, 1000, -1000}) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(input.MouseButtonDown(button));
        // For an invalid index MouseButtonUp is false as well, so it is not simply the negation of
        // MouseButtonDown. Callers must not derive one from the other without checking the range.
        EXPECT_FALSE(input.MouseButtonUp(button));
        EXPECT_FALSE(input.MouseButtonPressed(button));
    }
}

TEST_F(Input, FailedReadKeepsTheKeysButReportsNoMovement) {
    Press(DIK_RETURN);
    directInput.mouse.mouse.lX = 25;
    directInput.mouse.mouse.rgbButtons[0] = 0x80;
    input.Update();
    EXPECT_TRUE(input.KeyPressed(DIK_RETURN));
    EXPECT_EQ(input.GetMouseDX(), 25);

    // From here both reads fail while the scripted state stays the same. Keys and buttons keep
    // their last known state, and because nothing changes they no longer count as pressed.
    // Movement drops to 0, since repeating the old 25 would keep moving whatever follows the
    // mouse.
    directInput.keyboard.readResult = DIERR_NOTACQUIRED;
    directInput.mouse.readResult = DIERR_NOTACQUIRED;
    for (int step = 0; step < 3; ++step) {
        input.Update();
        EXPECT_TRUE(input.IsKeyDown(DIK_RETURN));
        EXPECT_FALSE(input.KeyPressed(DIK_RETURN));
        EXPECT_TRUE(input.MouseButtonDown(0));
        EXPECT_FALSE(input.MouseButtonPressed(0));
        EXPECT_EQ(input.GetMouseDX(), 0);
    }
    // One line per device and failed step, so three steps give three lines; the failure is not
    // reported just once.
    EXPECT_EQ(log.Count("CInputKeyboard::Update GetDeviceState FAILED"), 3);
    EXPECT_EQ(log.Count("CInputMouse::Update GetDeviceState FAILED"), 3);

    directInput.keyboard.readResult = DI_OK;
    directInput.mouse.readResult = DI_OK;
    // The first good read after the failures counts at once and gives -4, with nothing left over
    // from the 25.
    directInput.mouse.mouse.lX = -4;
    input.Update();
    EXPECT_EQ(input.GetMouseDX(), -4);
}

TEST_F(Input, AcquireAndReleaseLines) {
    input.UnacquireAll();
    input.AcquireAll();
    // S_FALSE would pass the SUCCEEDED macro, yet the log below expects a failure line for it: the
    // result has to be DI_OK itself.
    directInput.keyboard.acquireResult = S_FALSE; // already acquired is not success
    directInput.mouse.unacquireResult = DIERR_GENERIC;
    input.AcquireAll();
    input.UnacquireAll();
    // The keyboard comes before the mouse in both calls, as the failure lines show: the failed
    // Acquire follows the first line of its pair, the failed Unacquire the second. A keyboard
    // failure does not keep the mouse from being acquired.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "CInputObject::Unacquire", "CInputObject::Unacquire",
                               "CInputObject::Acquire", "CInputObject::Acquire",
                               "CInputObject::Acquire", "CInputObject::Init Acquire FAILED",
                               "CInputObject::Acquire", "CInputObject::Unacquire",
                               "CInputObject::Unacquire", "CInputObject::Unacquire FAILED"}));
    log.Clear();
    // Kill() must release both devices and clear the pointer, so that later calls find an object
    // without a device. CInput logs its own line before its objects log theirs.
    input.Kill();
    EXPECT_TRUE(directInput.keyboard.released);
    EXPECT_TRUE(directInput.mouse.released);
    EXPECT_EQ(input.ioKeyboard.device, nullptr);
    EXPECT_EQ(log.Lines()[0], "CInput::Kill");
    EXPECT_EQ(log.Lines()[1], "CInputObject::Kill");
}

TEST(InputWithoutDevices, QueriesAndUpdatesFailSafely) {
    CapturedLog log;
    CInput input;
    // No Init has run, so neither object has a device. Update logs one line for each, and the
    // queries then answer as if nothing were held or moved.
    input.Update();
    EXPECT_FALSE(input.IsKeyDown(DIK_SPACE));
    EXPECT_EQ(input.GetMouseDX(), 0);
    input.AcquireAll();
    input.UnacquireAll();
    // The hex escape ends at the t, which is not a hex digit, so each text holds the single byte
    // B4 there. Every call still logs its usual opening line before the failure.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "CInputKeyboard::Update FAILED", "CInputMouse::Update FAILED",
                               "CInputObject::Acquire",
                               "CInputObject::Init Acquire FAILED (object wasn\xB4t initialized)",
                               "CInputObject::Acquire",
                               "CInputObject::Init Acquire FAILED (object wasn\xB4t initialized)",
                               "CInputObject::Unacquire",
                               "CInputObject::Unacquire FAILED (object wasn\xB4t initialized)",
                               "CInputObject::Unacquire",
                               "CInputObject::Unacquire FAILED (object wasn\xB4t initialized)"}));
}

// Each set-up step failing in turn, on either device.
TEST(InputSetUp, EachFailingStepLogsItsLine) {
    // The enumerators index names[], so both lists must keep the same order.
    enum Step { CREATE, COOPERATIVE, FORMAT, ACQUIRE };
    const char* names[] = {"CreateDevice", "SetCooperativeLevel", "SetDataFormat", "Acquire"};
    for (bool keyboard : {true, false}) {
        for (Step step : {CREATE, COOPERATIVE, FORMAT, ACQUIRE}) {
            SCOPED_TRACE(std::string(keyboard ? "keyboard " : "mouse ") + names[step]);
            CapturedLog log;
            ScriptedDirectInput directInput;
            // The other device keeps working. createResult belongs to the DirectInput object
            // instead and would fail for either device, but just one object is initialised per
            // round.
            ScriptedDevice& device = keyboard ? directInput.keyboard : directInput.mouse;
            if (step == CREATE)
                directInput.createResult = DIERR_GENERIC;
            if (step == COOPERATIVE)
                device.cooperativeResult = DIERR_INVALIDPARAM;
            if (step == FORMAT)
                device.formatResult = DIERR_INVALIDPARAM;
            if (step == ACQUIRE)
                device.acquireResult = DIERR_GENERIC;
            CInputKeyboard keyboardObject;
            CInputMouse mouseObject;
            CInputObject& object = keyboard ? static_cast<CInputObject&>(keyboardObject)
                                            : static_cast<CInputObject&>(mouseObject);
            EXPECT_FALSE(object.Init(nullptr, &directInput));
            const std::string prefix = keyboard ? "CInputKeyboard::Init" : "CInputMouse::Init";
            std::vector<std::string> expected = {prefix};
            // Acquire is the odd one out: its lines come from the shared CInputObject code, so
            // they lack the keyboard or mouse prefix and an opening line of its own comes first.
            if (step == ACQUIRE) {
                expected.push_back("CInputObject::Acquire");
                expected.push_back("CInputObject::Init Acquire FAILED");
            } else {
                expected.push_back(prefix + " " + names[step] + " FAILED");
            }
            EXPECT_EQ(log.Lines(), expected);
            if (step == CREATE) {
                EXPECT_EQ(object.device, nullptr);
            }
            // Runs after every failed step, with a null device after CREATE and with a created one
            // after the later steps, so Kill() has to cope with an object that is only partly set
            // up.
            object.Kill();
        }
    }
}

} // namespace
