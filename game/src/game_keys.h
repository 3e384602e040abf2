// The keys the game reads, named on the platform's DirectInput codes.
#pragma once

#include "platform/dinput.h"

enum GameKey : int {
    KEY_RETURN = DIK_RETURN,
    KEY_SPACE = DIK_SPACE,
    KEY_F5 = DIK_F5,
    KEY_NUMPAD_ENTER = DIK_NUMPADENTER,
    KEY_UP = DIK_UP,
    KEY_DOWN = DIK_DOWN,
};
