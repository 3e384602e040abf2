// Action bindings: a caller-owned table that maps keys, buttons and mouse axes to the numbered
// entries of the per-step action buffer.
#pragma once

#include "action_buffer.h"
#include "input_interface.h"

class CInputManager final : public IInputManager {
public:
    CInputManager();

    void SetBindings(const ActionBindingTable* table) override { m_table = table; }

    // A NULL input is ignored.
    void SetInput(IInput* input);
    void FillActionBuffer(ActionBuffer* buffer);
    int EvaluateBinding();
    int EvaluateCondition(BindingCondition* condition);
    void ReadCondition(BindingCondition* condition);

private:
    IInput* m_input;
    const ActionBindingTable* m_table;
    ActionBinding* m_binding;
};
