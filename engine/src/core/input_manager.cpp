// Action bindings.
#include "input_manager.h"

// Turns the state of an IInput into action values by running the caller's binding table once per
// FillActionBuffer call. m_binding points to the binding being evaluated and is set only during
// that call, so the three helper methods depend on it. Each condition keeps its last reading in
// the table itself, which lets a non-continuous binding fire only on a change from zero.
CInputManager::CInputManager() : m_input(nullptr), m_table(nullptr), m_binding(nullptr) {}

void CInputManager::SetInput(IInput* input) {
    if (input)
        m_input = input;
}

void CInputManager::FillActionBuffer(ActionBuffer* buffer) {
    if (!m_table || !m_input)
        return;
    for (int i = 0; i < m_table->count; ++i) {
        ActionBinding* binding = &m_table->bindings[i];
        if (binding->action < 0 || binding->action >= ACTION_COUNT)
            continue;
        m_binding = binding;
        const int value = EvaluateBinding();
        if (value != 0) {
            // When two bindings name one action, the later non-zero value replaces the earlier
            // one, while count grows for both.
            buffer->entries[binding->action].value = value;
            buffer->entries[binding->action].stamp = buffer->stamp;
            buffer->count += 1;
        }
    }
    m_binding = nullptr;
}

int CInputManager::EvaluateBinding() {
    if (m_binding->conditionA.enabled) {
        const int result = EvaluateCondition(&m_binding->conditionA);
        // Condition B is not read in a step where A fires, so its stored result stays as it was.
        if (result != 0)
            return result;
    }
    if (m_binding->conditionB.enabled)
        return EvaluateCondition(&m_binding->conditionB);
    return 0;
}

int CInputManager::EvaluateCondition(BindingCondition* condition) {
    // From a zero start, the readings 1, 1, 0, 1 are returned as 1, 0, 0, 1.
    if (!m_binding->continuous && condition->result != 0) {
        ReadCondition(condition);
        return 0;
    }
    ReadCondition(condition);
    return condition->result;
}

void CInputManager::ReadCondition(BindingCondition* condition) {
    if (m_binding->kind == BINDING_DIGITAL && condition->source == SOURCE_KEY) {
        condition->result = m_input->IsKeyDown(condition->code & 0xFF) ? 1 : 0;
    } else if (m_binding->kind == BINDING_DIGITAL && condition->source == SOURCE_MOUSE_BUTTON) {
        condition->result = m_input->MouseButtonDown(condition->code) ? 1 : 0;
    } else if (m_binding->kind == BINDING_ANALOG && condition->source == SOURCE_MOUSE_AXIS) {
        if (condition->code == 0)
            condition->result = m_input->GetMouseDX();
        else if (condition->code == 1)
            condition->result = m_input->GetMouseDY();
    }
}
