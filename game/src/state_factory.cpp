// The table of state ids and the classes the factory makes for them.
#include "state_factory.h"

#include "engine_state.h"
#include "sound_state.h"
#include "state_ids.h"

#include <new>

namespace {

template <class T> IEngineState* Make() { return new (std::nothrow) T(); }

struct StateMaker {
    int id;
    IEngineState* (*make)();
};

const StateMaker kStateMakers[] = {
    {STATE_SOUND, Make<CEngineState_Sound>},
};

} // namespace

IEngineState* CreateGameState(int id) {
    for (const StateMaker& maker : kStateMakers) {
        if (maker.id == id)
            return maker.make();
    }
    return nullptr;
}
