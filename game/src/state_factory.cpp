// The table of state ids and the classes the factory makes for them.
#include "state_factory.h"

#include "engine_state.h"
#include "game_state.h"
#include "gui_choose_language.h"
#include "gui_intro.h"
#include "gui_logga.h"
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
    {STATE_CHOOSE_LANGUAGE, Make<CGui_ChooseLanguage>},
    {STATE_GAME, Make<CEngineState_Game>},
    {STATE_SOUND, Make<CEngineState_Sound>},
    {STATE_INTRO, Make<CGui_Intro>},
    {STATE_LOGGA, Make<CGui_Logga>},
};

} // namespace

IEngineState* CreateGameState(int id) {
    for (const StateMaker& maker : kStateMakers) {
        if (maker.id == id)
            return maker.make();
    }
    return nullptr;
}
