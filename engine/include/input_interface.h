// Keyboard and mouse as modules see them. Keys are DirectInput scan codes; mouse buttons are
// 0 left, 1 right, 2 middle, 3 fourth. Both objects belong to the engine.
#pragma once

#include "action_buffer.h"

class IInput {
public:
    virtual bool IsKeyDown(int key) = 0;
    virtual bool IsKeyUp(int key) = 0;
    virtual bool KeyPressed(int key) = 0;
    virtual bool MouseButtonDown(int button) = 0;
    virtual bool MouseButtonUp(int button) = 0;
    virtual bool MouseButtonPressed(int button) = 0;
    virtual int GetMouseDX() = 0;
    virtual int GetMouseDY() = 0;

protected:
    ~IInput() = default;
};

class IInputManager {
public:
    // Installs the table (NULL uninstalls); only the pointer is kept.
    virtual void SetBindings(const ActionBindingTable* table) = 0;

protected:
    ~IInputManager() = default;
};
