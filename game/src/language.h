// The game's language rule: the Swedish text when the engine's language is 1, else the English.
#pragma once

#include <cstddef>

// The engine's language ids.
enum LanguageId : int {
    LANGUAGE_NONE = 0, // not chosen yet
    LANGUAGE_SWEDISH = 1,
    LANGUAGE_ENGLISH = 2,
};

// True when IEngine::GetLanguage gives 1; false without an engine.
bool IsSwedish();

// One of two variants, a text or a picture name.
inline const char* ByLanguage(const char* english, const char* swedish) {
    return IsSwedish() ? swedish : english;
}

// Entry `item` of a table that holds its English entries first and the Swedish ones after them
// in the same order (texts, or lines with their places).
template <class T, size_t N> const T& LanguageText(const T (&table)[N], int item) {
    static_assert(N % 2 == 0, "a text table holds English and Swedish halves");
    return table[(IsSwedish() ? N / 2 : 0) + size_t(item)];
}
