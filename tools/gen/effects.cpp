// The sound effects: layered recipes synthesised into WAV files.
#include "effects.h"

#include "file_util.h"
#include "loudness.h"
#include "recipe.h"
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Turns text recipes into WAV files at 22050 samples a second. The role table is read first,
// because LoadEffectRecipes rejects a sound whose role is not in it. RenderEffect then mixes a
// sound's layers, adds echo, fades the end and scales the result to the role's loudness, and
// MakeSoundEffects encodes and writes it. The first failure ends the run, and files written before
// it stay.
const uint32_t kRate = 22050;

// An FNV-1a hash of the name, mixed with the layer's index so that the layers of one sound get
// different seeds. The same name and index give the same seed on every run; renaming a sound or
// reordering its layers changes it.
uint32_t NameSeed(const std::string& name, size_t layer) {
    uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ (uint8_t)c) * 16777619u;
    return h ^ (uint32_t)(layer * 0x9E3779B9u);
}

} // namespace

bool ParseSynthLayer(const std::string& file, const RecipeLine& line, size_t first, SynthLayer* l) {
    if (line.words.size() <= first) {
        std::fprintf(stderr, "%s:%d: a layer needs its kind\n", file.c_str(), line.number);
        return false;
    }
    RecipeArgs args(file, line, first + 1);
    l->kind = line.words[first];
    if (l->kind != "tone" && l->kind != "noise" && l->kind != "bell" && l->kind != "fm")
        args.Fail("layer kind is tone, noise, bell or fm");
    // Each field's present value is passed as the default, so an argument left out keeps it. The
    // seed is not read here; the caller sets it beforehand.
    l->wave = args.Text("wave", l->wave);
    l->start = args.Number("start", l->start);
    l->length = args.Number("length", l->length);
    l->gain = args.Number("gain", l->gain);
    l->attack = args.Number("attack", l->attack);
    l->hold = args.Number("hold", l->hold);
    l->decay = args.Number("decay", l->decay);
    l->release = args.Number("release", l->release);
    l->freq = args.Number("freq", l->freq);
    l->freqEnd = args.Number("freq_end", l->freqEnd);
    l->sweepCurve = args.Number("curve", l->sweepCurve);
    l->vibratoRate = args.Number("vibrato_rate", l->vibratoRate);
    l->vibratoDepth = args.Number("vibrato_depth", l->vibratoDepth);
    l->tremoloRate = args.Number("tremolo_rate", l->tremoloRate);
    l->tremoloDepth = args.Number("tremolo_depth", l->tremoloDepth);
    l->filter = args.Text("filter", l->filter);
    l->cutoff = args.Number("cutoff", l->cutoff);
    l->cutoffEnd = args.Number("cutoff_end", l->cutoffEnd);
    l->q = args.Number("q", l->q);
    l->brightness = args.Number("brightness", l->brightness);
    l->ratio = args.Number("ratio", l->ratio);
    l->index = args.Number("index", l->index);
    l->indexEnd = args.Number("index_end", l->indexEnd);
    l->pulseWidth = args.Number("width", l->pulseWidth);
    if (args.Has("partials")) {
        // The first number is the count of those that follow. For a count of 3 this asks for four
        // numbers and then drops the leading one, leaving the three partials. The empty test is
        // needed because erasing from an empty vector is undefined.
        const size_t n = (size_t)args.Number("partials", 0);
        l->partials = args.Numbers("partials", n + 1, {});
        if (!l->partials.empty())
            l->partials.erase(l->partials.begin());
    }
    if (!l->filter.empty() && l->filter != "lowpass" && l->filter != "highpass" &&
        l->filter != "bandpass")
        args.Fail("filter is lowpass, highpass or bandpass");
    if (l->length <= 0 || l->freq <= 0)
        args.Fail("a layer needs a positive length and frequency");
    // The checks above do not return at once, so one pass can report several mistakes in a line;
    // the verdict comes here.
    return args.ok();
}

bool LoadEffectRoles(const std::string& path, std::map<std::string, double>* roles) {
    roles->clear();
    std::vector<RecipeLine> lines;
    if (!ReadRecipe(path, &lines))
        return false;
    for (const RecipeLine& line : lines) {
        char* end = nullptr;
        // With any other word count end stays null, and the test below then stops before it
        // touches words[2]. A number with trailing letters, such as \"-20x\", leaves end on the x
        // and is refused too. A role given twice keeps its last loudness.
        const double lufs = line.words.size() == 3 ? std::strtod(line.words[2].c_str(), &end) : 0;
        if (line.words[0] != "role" || end == nullptr || end == line.words[2].c_str() ||
            *end != 0) {
            std::fprintf(stderr, "%s:%d: expected 'role NAME LUFS'\n", path.c_str(), line.number);
            return false;
        }
        (*roles)[line.words[1]] = lufs;
    }
    return true;
}

// A layer belongs to the nearest sound line above it; one that comes before any sound is an error.
bool LoadEffectRecipes(const std::string& path, const std::map<std::string, double>& roles,
                       std::vector<EffectRecipe>* recipes) {
    recipes->clear();
    std::vector<RecipeLine> lines;
    if (!ReadRecipe(path, &lines))
        return false;
    for (const RecipeLine& line : lines) {
        if (line.words[0] == "sound" && line.words.size() >= 2) {
            RecipeArgs args(path, line, 2);
            EffectRecipe r;
            r.name = line.words[1];
            r.where = path + ":" + std::to_string(line.number);
            r.length = args.Number("length", r.length);
            r.role = args.Text("role", "");
            // Without an echo argument the mix is 0, and RenderEffect then skips the echo.
            const std::vector<double> echo = args.Numbers("echo", 3, {0, 0, 0});
            r.echoDelay = echo[0];
            r.echoFeedback = echo[1];
            r.echoMix = echo[2];
            // Checking the role here is what lets MakeSoundEffects look it up with at() without it
            // throwing.
            if (roles.count(r.role) == 0)
                args.Fail("sound " + r.name + " needs a role of the role table, not '" + r.role +
                          "'");
            if (!args.ok() || r.length <= 0)
                return false;
            recipes->push_back(r);
        } else if (line.words[0] == "layer" && !recipes->empty()) {
            SynthLayer layer;
            // Taken before the push, so the count of layers so far is the new layer's index,
            // starting at 0.
            layer.seed = NameSeed(recipes->back().name, recipes->back().layers.size());
            if (!ParseSynthLayer(path, line, 1, &layer))
                return false;
            recipes->back().layers.push_back(layer);
        } else {
            std::fprintf(stderr, "%s:%d: expected 'sound' or 'layer'\n", path.c_str(), line.number);
            return false;
        }
    }
    return true;
}

bool RenderEffect(const EffectRecipe& r, double loudness, double rate,
                  std::vector<double>* samples) {
    samples->clear();
    for (const SynthLayer& layer : r.layers)
        RenderLayer(layer, rate, samples);
    // Cuts or pads with silence to the exact length, 0.5 s being 11025 samples at 22050. It has to
    // come before the fade, which must sit at the sound's real end.
    samples->resize((size_t)std::llround(r.length * rate), 0.0);
    if (r.echoMix > 0)
        AddEcho(samples, rate, r.echoDelay, r.echoFeedback, r.echoMix);
    FadeEnd(samples, rate, 0.004);
    // Measured after echo and fade, so that the gain fits the sound as it will be written.
    const double measured = LoudestWindow(*samples, rate);
    if (!std::isfinite(measured)) {
        std::fprintf(stderr, "%s: sound %s is silent, its loudness cannot be set\n",
                     r.where.c_str(), r.name.c_str());
        return false;
    }
    // Levelled by loudness, not by peak: a steady tone and a noise burst of one peak differ
    // by many decibels to the ear.
    const double gain = std::pow(10.0, (loudness - measured) / 20);
    double peak = 0;
    for (double& s : *samples) {
        s *= gain;
        peak = std::max(peak, std::fabs(s));
    }
    // A sound too loud for its role is refused, not clipped or turned down. One measured at -26
    // LUFS with a role of -20 gets a gain of about 2, so a peak of 0.5 becomes nearly 1.0 and
    // fails.
    if (peak > kEffectPeakCeiling) {
        std::fprintf(stderr,
                     "%s: sound %s at %.1f LUFS (role %s) peaks at %+.1f dBFS, above %.1f dBFS\n",
                     r.where.c_str(), r.name.c_str(), loudness, r.role.c_str(),
                     20 * std::log10(peak), 20 * std::log10(kEffectPeakCeiling));
        return false;
    }
    return true;
}

bool MakeSoundEffects(const std::string& assetsDir, const std::string& outDir) {
    std::map<std::string, double> roles;
    std::vector<EffectRecipe> recipes;
    if (!LoadEffectRoles(assetsDir + "/sounds/roles.txt", &roles) ||
        !LoadEffectRecipes(assetsDir + "/sounds/effects.txt", roles, &recipes))
        return false;
    std::vector<double> samples;
    for (const EffectRecipe& r : recipes) {
        if (!RenderEffect(r, roles.at(r.role), kRate, &samples))
            return false;
        const std::vector<uint8_t> wav = EncodeWav(ToPcm16(samples), kRate);
        if (!WriteWholeFile(outDir + "/" + r.name + ".wav", wav))
            return false;
    }
    return true;
}
