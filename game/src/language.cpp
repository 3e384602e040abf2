// The language rule, read from the engine each time so a text built later follows a change.
#include "language.h"

#include "engine_interface.h"
#include "game_globals.h"

bool IsSwedish() { return g_engine && g_engine->GetLanguage() == LANGUAGE_SWEDISH; }
