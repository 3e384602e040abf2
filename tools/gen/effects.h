// The sound effects: layered recipes from the effect list, synthesised into WAV files.
#pragma once

#include "synth.h"

#include <map>
#include <string>
#include <vector>

// No effect peaks above this (about -1 dBFS), whatever its role's loudness asks.
constexpr double kEffectPeakCeiling = 0.89;

struct EffectRecipe {
    std::string name;
    std::string where;   // "file:line" of its sound line, for messages
    double length = 0.5; // seconds, exactly
    std::string role;    // its loudness comes from the role table
    double echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<SynthLayer> layers;
};

// The role table (assetsDir/sounds/roles.txt): each role's loudness in LUFS.
bool LoadEffectRoles(const std::string& path, std::map<std::string, double>* roles);

// Reads "layer" arguments (the SynthLayer fields by name) from words[first..].
bool ParseSynthLayer(const std::string& file, const struct RecipeLine& line, size_t first,
                     SynthLayer* layer);
// Every recipe must name a role of roles.
bool LoadEffectRecipes(const std::string& path, const std::map<std::string, double>& roles,
                       std::vector<EffectRecipe>* recipes);
// The recipe's sound levelled to loudness LUFS; false (with a message) when that level would
// peak above kEffectPeakCeiling or the sound is silent.
bool RenderEffect(const EffectRecipe& recipe, double loudness, double rate,
                  std::vector<double>* samples);
// Writes outDir/<name>.wav for every recipe of assetsDir/sounds/effects.txt, levelled by
// the role table beside it.
bool MakeSoundEffects(const std::string& assetsDir, const std::string& outDir);
