// The sound effects: layered recipes from the effect list, synthesised into WAV files.
#pragma once

#include "synth.h"

#include <string>
#include <vector>

struct EffectRecipe {
    std::string name;
    double length = 0.5; // seconds, exactly
    double peak = 0.89;  // about -1 dBFS
    double echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<SynthLayer> layers;
};

// Reads "layer" arguments (the SynthLayer fields by name) from words[first..].
bool ParseSynthLayer(const std::string& file, const struct RecipeLine& line, size_t first,
                     SynthLayer* layer);
bool LoadEffectRecipes(const std::string& path, std::vector<EffectRecipe>* recipes);
std::vector<double> RenderEffect(const EffectRecipe& recipe, double rate);
// Writes outDir/<name>.wav for every recipe of assetsDir/sounds/effects.txt.
bool MakeSoundEffects(const std::string& assetsDir, const std::string& outDir);
