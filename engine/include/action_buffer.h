// Input actions: the per-step action buffer and the caller-owned binding table.
#pragma once

#include <cstdint>

struct ActionEntry {
    int32_t value;
    int32_t stamp;
};

enum {
    ACTION_COUNT = 64,
};

struct ActionBuffer {
    ActionEntry entries[ACTION_COUNT];
    int32_t count;
    int32_t stamp;
};

enum BindingKind {
    BINDING_DIGITAL = 1,
    BINDING_ANALOG = 2,
};

enum BindingSource {
    SOURCE_KEY = 1,
    SOURCE_MOUSE_BUTTON = 2,
    SOURCE_MOUSE_AXIS = 4,
};

struct BindingCondition {
    uint8_t enabled;
    int32_t code;
    int32_t result; // last value read; written by the engine
    int32_t source;
};

struct ActionBinding {
    int32_t action;
    int32_t kind;
    uint8_t continuous;
    BindingCondition conditionA;
    BindingCondition conditionB;
};

// Owned by the caller and must outlive its installation; the engine writes the conditions'
// results into it.
struct ActionBindingTable {
    int32_t count;
    ActionBinding* bindings;
};
