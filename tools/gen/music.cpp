// The music: a text score with synthesised instruments, turned into an XM module.
#include "music.h"

#include "effects.h"
#include "file_util.h"
#include "recipe.h"
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Turns the score text into an XM file in two passes. ReadScore parses the lines into instruments,
// parts and voices, with time in beats, and checks that each voice fills its part. Assemble then
// renders the instruments, gives each voice name fixed channels for the whole song, sets the notes
// on a grid of rows per part, cuts the grids into patterns and lists those in playing order. A
// failure in either pass returns false before a file is written.
const double kC5 = 523.2511306011972;

// Layer frequencies are ratios of the base pitch until MakeInstrument turns them into hertz. The
// index must match the instrument's place in the module, which holds because Assemble appends
// instruments in score order.
struct InstrumentRecipe {
    std::string name;
    int base = 72;     // MIDI note the sample is made at (72 = C5)
    int octaves = 2;   // the sample rate is 8363 x 2^octaves
    double length = 1; // seconds of sample (one loop for looped instruments)
    bool loop = false; // the whole sample repeats; layers must be steady tones
    int volume = 64;
    double peak = 0.9;
    XmEnvelope envelope;
    int fadeout = 0;
    int vibrato[4] = {0, 0, 0, 0};
    std::vector<SynthLayer> layers;
    int index = 0; // 1-based XM instrument
};

// A midi of -2 stands for the token x, the instrument's own base pitch, which Assemble fills in.
// The parser stores no rests; they just move the voice's beat on.
struct Note {
    double beat = 0;   // start within the part
    double length = 1; // beats
    int midi = -1;     // -1 rest
    int volume = -1;   // -1: the voice's
};

// Voices with the same name in different parts share channels. A pan of -1 writes no panning
// effect, and lastLength carries over from one line of notes to the next.
struct Voice {
    std::string name;
    std::string instrument;
    int volume = 48;
    int pan = -1;
    int channels = 1;
    bool chords = false; // symbols expanded into channels-many tones
    int low = 55;        // chord tones are placed from this MIDI note up one octave
    std::vector<Note> notes;
    double beats = 0; // running position while parsing
    double lastLength = 1;
};

struct Part {
    std::string name;
    int bars = 4;
    std::vector<Voice> voices;
};

// A bar takes barBeats x beatRows rows, 16 by default, so a 64-row pattern holds four bars. The
// restart value counts entries in order, where a part may appear more than once.
struct Score {
    std::string title = "julsang";
    int speed = 6, bpm = 120, beatRows = 4, barBeats = 4, restart = 0, patternRows = 64;
    std::vector<InstrumentRecipe> instruments;
    std::vector<Part> parts;
    std::vector<std::string> order;
};

// Returns false so that a parser can report and leave in one statement.
bool Fail(const std::string& file, int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, message.c_str());
    return false;
}

// "C5", "F#4", "Bb3" -> MIDI (C4 = 60); -1 when malformed.
int ParsePitch(const std::string& text) {
    // Octaves begin at C, so A and B sit at the top of theirs. Bb3 takes 11, drops to 10 for the
    // flat and gives (3 + 1) * 12 + 10 = 58.
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        return -1;
    int semitone = steps[text[0] - 'A'];
    size_t i = 1;
    if (text[i] == '#') {
        ++semitone;
        ++i;
    } else if (text[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one octave digit must end the text. The size test comes first, so a bare "C#" fails
    // before the missing digit is read.
    if (i + 1 != text.size() || text[i] < '0' || text[i] > '8')
        return -1;
    return (text[i] - '0' + 1) * 12 + semitone;
}

// "G", "Am", "D7", "F#m", "Cmaj7" -> pitch classes, root first; empty when unknown.
std::vector<int> ParseChord(const std::string& text) {
    // ParsePitch reads the root with a borrowed octave 4, which the modulo later removes. D7
    // starts from 62 and gives the classes 2, 6 and 0.
    const size_t rootLength = text.size() > 1 && (text[1] == '#' || text[1] == 'b') ? 2 : 1;
    const int root = ParsePitch(text.substr(0, rootLength) + "4");
    if (root < 0)
        return {};
    const std::string kind = text.substr(rootLength);
    std::vector<int> steps;
    if (kind.empty())
        steps = {0, 4, 7};
    else if (kind == "m")
        steps = {0, 3, 7};
    else if (kind == "7")
        steps = {0, 4, 10}; // the fifth gives way to the seventh in three voices
    else if (kind == "m7")
        steps = {0, 3, 10};
    else if (kind == "maj7")
        steps = {0, 4, 11};
    else if (kind == "sus4")
        steps = {0, 5, 7};
    else if (kind == "dim")
        steps = {0, 3, 6};
    else
        return {};
    std::vector<int> out;
    for (int s : steps)
        out.push_back((root + s) % 12);
    return out;
}

bool ParseTokens(const std::string& file, const RecipeLine& line, const Score& score, Voice* v) {
    for (const std::string& token : line.words) {
        if (token == "|") {
            // The position must be a whole number of bars: with four beats to a bar, beat 8 passes
            // and 7.5 fails. A line of notes starts with this token, so it must also start on a
            // bar line.
            const double bar = v->beats / score.barBeats;
            if (std::fabs(bar - std::round(bar)) > 1e-6)
                return Fail(file, line.number,
                            "voice " + v->name + " is off the bar line at beat " +
                                std::to_string(v->beats));
            continue;
        }
        std::string pitch = token;
        double length = v->lastLength;
        int volume = -1;
        // The volume must come last, as in C5:2@40, because everything from the @ on is cut away
        // before the colon is looked for.
        const size_t at = pitch.find('@');
        if (at != std::string::npos) {
            volume = std::atoi(pitch.substr(at + 1).c_str());
            pitch = pitch.substr(0, at);
        }
        const size_t colon = pitch.find(':');
        if (colon != std::string::npos) {
            length = std::atof(pitch.substr(colon + 1).c_str());
            pitch = pitch.substr(0, colon);
        }
        if (length <= 0)
            return Fail(file, line.number, "bad length in '" + token + "'");
        // A length stays in force for later tokens without one, even when a rest set it. A volume
        // applies to its own token alone.
        v->lastLength = length;
        // Only starts must fall on a row; ends are rounded in Assemble. At four rows per beat,
        // beat 1.25 is row 5, while 1.125 would be row 4.5 and is refused.
        const double rows = v->beats * score.beatRows;
        if (std::fabs(rows - std::round(rows)) > 1e-6)
            return Fail(file, line.number, "'" + token + "' does not start on a row");
        if (pitch == "r") {
            v->beats += length;
            continue;
        }
        if (v->chords) {
            const std::vector<int> classes = ParseChord(pitch);
            if (classes.empty())
                return Fail(file, line.number, "unknown chord '" + pitch + "'");
            // Each tone in the octave above 'low': close voicing that moves little.
            std::vector<int> tones;
            for (int pc : classes) {
                // The remainder of a negative number is negative in C++, hence the added 12 and
                // second modulo. With low at 55, a C chord's classes 0, 4 and 7 become 60, 64 and
                // 55.
                int n = v->low + ((pc - v->low) % 12 + 12) % 12;
                tones.push_back(n);
            }
            std::sort(tones.begin(), tones.end());
            // Sorting comes first, so too few channels drop the highest tones. The tones share one
            // beat, by which Assemble later finds them as a group.
            for (size_t c = 0; c < tones.size() && (int)c < v->channels; ++c)
                v->notes.push_back(Note{v->beats, length, tones[c], volume});
        } else {
            int midi = pitch == "x" ? -2 : ParsePitch(pitch);
            if (midi == -1)
                return Fail(file, line.number, "unknown note '" + pitch + "'");
            v->notes.push_back(Note{v->beats, length, midi, volume});
        }
        v->beats += length;
    }
    return true;
}

bool ParseInstrument(const std::string& file, const RecipeLine& line, InstrumentRecipe* r) {
    RecipeArgs args(file, line, 2);
    r->name = line.words[1];
    r->base = (int)args.Number("base", r->base);
    r->octaves = (int)args.Number("octaves", r->octaves);
    r->length = args.Number("length", r->length);
    r->loop = args.Text("loop", "none") == "whole";
    r->volume = (int)args.Number("volume", r->volume);
    r->peak = args.Number("peak", r->peak);
    r->fadeout = (int)args.Number("fadeout", r->fadeout);
    const std::vector<double> vib = args.Numbers("vibrato", 4, {0, 0, 0, 0});
    for (int i = 0; i < 4; ++i)
        r->vibrato[i] = (int)vib[i];
    if (args.Has("envelope")) {
        // The envelope's first number is the count of pairs, so the list is read again at its full
        // size. With a count of 3 it holds seven numbers, and pair i sits at 1 + 2i and 2 + 2i.
        const size_t n = (size_t)args.Number("envelope", 0);
        const std::vector<double> pts = args.Numbers("envelope", 1 + 2 * n, {});
        if (n < 2 || n > 12 || pts.size() != 1 + 2 * n)
            args.Fail("envelope N then N pairs of tick and value, N 2..12");
        // Reporting a bad count does not leave the function, so the loop is bounded by the numbers
        // present and not by n.
        for (size_t i = 0; 2 + 2 * i < pts.size(); ++i)
            r->envelope.points.push_back({(uint16_t)pts[1 + 2 * i], (uint16_t)pts[2 + 2 * i]});
        r->envelope.sustain = (int)args.Number("sustain", -1);
    }
    if (r->length <= 0 || r->octaves < 0 || r->octaves > 3 || r->volume < 0 || r->volume > 64)
        args.Fail("length, octaves 0..3 or volume 0..64 out of range");
    return args.ok();
}

bool ReadScore(const std::string& path, Score* score) {
    std::vector<RecipeLine> lines;
    if (!ReadRecipe(path, &lines))
        return false;
    // These hold what the following lines belong to: layers go to the latest instrument, voices to
    // the latest part, notes to the latest voice. They point into vectors that may move when they
    // grow, so each is taken again after its push_back.
    InstrumentRecipe* instrument = nullptr;
    Part* part = nullptr;
    Voice* voice = nullptr;
    for (const RecipeLine& line : lines) {
        const std::string& key = line.words[0];
        RecipeArgs args(path, line, 1);
        // The song line has to precede the notes if it changes beat_rows or bar_beats, since
        // ParseTokens checks positions with the values known by then.
        if (key == "song") {
            score->title = args.Text("title", score->title);
            score->speed = (int)args.Number("speed", score->speed);
            score->bpm = (int)args.Number("bpm", score->bpm);
            score->beatRows = (int)args.Number("beat_rows", score->beatRows);
            score->barBeats = (int)args.Number("bar_beats", score->barBeats);
            score->restart = (int)args.Number("restart", score->restart);
            score->patternRows = (int)args.Number("pattern_rows", score->patternRows);
            if (!args.ok())
                return false;
        } else if (key == "instrument" && line.words.size() >= 2) {
            score->instruments.push_back(InstrumentRecipe());
            instrument = &score->instruments.back();
            instrument->index = (int)score->instruments.size();
            part = nullptr;
            if (!ParseInstrument(path, line, instrument))
                return false;
        } else if (key == "layer" && instrument) {
            SynthLayer layer;
            layer.freq = 1; // a ratio of the instrument's base pitch
            // A fixed seed per instrument and layer makes each build repeatable. The first
            // instrument's layers get 38, 39 and so on, the second's start at 69, so seeds differ
            // between instruments with up to 31 layers each.
            layer.seed = 7 + (uint32_t)instrument->index * 31 + (uint32_t)instrument->layers.size();
            if (!ParseSynthLayer(path, line, 1, &layer))
                return false;
            instrument->layers.push_back(layer);
        } else if (key == "part" && line.words.size() >= 2) {
            score->parts.push_back(Part());
            part = &score->parts.back();
            part->name = line.words[1];
            part->bars = (int)args.Number("bars", 4);
            instrument = nullptr;
            voice = nullptr;
        } else if ((key == "voice" || key == "chords") && part && line.words.size() >= 3) {
            part->voices.push_back(Voice());
            voice = &part->voices.back();
            voice->name = line.words[1];
            voice->instrument = line.words[2];
            voice->chords = key == "chords";
            RecipeArgs va(path, line, 3);
            voice->volume = (int)va.Number("vol", voice->volume);
            voice->pan = (int)va.Number("pan", voice->pan);
            voice->channels = (int)va.Number("channels", voice->chords ? 3 : 1);
            voice->low = (int)va.Number("low", voice->low);
            if (!va.ok())
                return false;
        } else if (key == "|" && voice) {
            if (!ParseTokens(path, line, *score, voice))
                return false;
        } else if (key == "order") {
            // A later order line replaces an earlier one. The names are checked in Assemble, once
            // the parts are known.
            score->order.assign(line.words.begin() + 1, line.words.end());
        } else {
            return Fail(path, line.number, "unexpected '" + key + "'");
        }
    }
    // A voice may span many lines, so its length can be judged only at the end. Four bars of four
    // beats need exactly 16 beats, with silence written out as rests.
    for (const Part& p : score->parts)
        for (const Voice& v : p.voices)
            if (std::fabs(v.beats - p.bars * score->barBeats) > 1e-6)
                return Fail(path, 0,
                            "part " + p.name + " voice " + v.name + " has " +
                                std::to_string(v.beats) + " beats, not " +
                                std::to_string(p.bars * score->barBeats));
    return !score->order.empty();
}

XmInstrument MakeInstrument(const InstrumentRecipe& r) {
    XmInstrument ins;
    ins.name = r.name;
    ins.volume = r.envelope;
    ins.fadeout = (uint16_t)r.fadeout;
    ins.vibratoType = (uint8_t)r.vibrato[0];
    ins.vibratoSweep = (uint8_t)r.vibrato[1];
    ins.vibratoDepth = (uint8_t)r.vibrato[2];
    ins.vibratoRate = (uint8_t)r.vibrato[3];
    // Two octaves give 33452 Hz. With base 72 the relative note is then 24 - 12 = 12, which lifts
    // C5 from 0-based note 60 to 72, two octaves above the 8363 Hz note.
    const double rate = 8363.0 * std::pow(2.0, r.octaves);
    const double pitch = kC5 * std::pow(2.0, (r.base - 72) / 12.0);
    XmSample& s = ins.sample;
    s.name = r.name;
    s.volume = (uint8_t)r.volume;
    // The note that plays the sample at its own rate is base; XM's C-4 (0-based 48) plays
    // at 8363 Hz.
    s.relativeNote = (int8_t)(12 * r.octaves - (r.base - 12 - 48));
    std::vector<double> samples;
    if (r.loop) {
        // Every layer completes whole cycles in the loop, so the loop point is seamless;
        // filters settle over two loops first and the third is kept.
        const size_t loop = (size_t)std::llround(r.length * rate);
        // Rounding to whole cycles shifts the pitch, more so in short loops: 0.1 s at 33452 Hz is
        // 3345 samples and 52.32 cycles of C5, kept as 52, or about 520 Hz.
        const double cycles = std::round(loop * pitch / rate);
        for (SynthLayer layer : r.layers) {
            const double layerCycles = std::round(cycles * layer.freq);
            layer.freq = layerCycles * rate / loop;
            // Glides, vibrato and fades would leave the end of the loop different from its start,
            // so they are switched off on this copy of the layer.
            layer.freqEnd = -1;
            layer.vibratoDepth = 0;
            layer.attack = 0;
            layer.hold = 0;
            layer.decay = 0;
            layer.release = 0;
            layer.start = 0;
            layer.length = 3.0 * loop / rate;
            RenderLayer(layer, rate, &samples);
        }
        // The buffer is brought to exactly three loops first, so that erasing two leaves one whole
        // loop, even for an instrument without layers.
        samples.resize(3 * loop, 0.0);
        samples.erase(samples.begin(), samples.begin() + 2 * loop);
        s.loopStart = 0;
        s.loopLength = (uint32_t)loop;
    } else {
        for (SynthLayer layer : r.layers) {
            layer.freq *= pitch;
            // Just a positive end frequency is a ratio to scale; other values pass through
            // unchanged.
            if (layer.freqEnd > 0)
                layer.freqEnd *= pitch;
            RenderLayer(layer, rate, &samples);
        }
        // The sound is cut or padded to its length before the fade, so that the 10 ms fade falls
        // on the real end and a cut tail does not click.
        samples.resize((size_t)std::llround(r.length * rate), 0.0);
        FadeEnd(&samples, rate, 0.01);
    }
    // The peak is set after the layers are mixed, since their sum decides the level, and before
    // rounding to 16 bits.
    Normalise(&samples, r.peak);
    s.data = ToPcm16(samples);
    return ins;
}

struct ChannelMap {
    std::map<std::string, int> first; // voice name -> its first channel
    std::map<std::string, int> width; // and how many it has
    int count = 0;
};

bool Assemble(const Score& score, XmModule* m) {
    std::map<std::string, const InstrumentRecipe*> instruments;
    for (const InstrumentRecipe& r : score.instruments) {
        instruments[r.name] = &r;
        m->instruments.push_back(MakeInstrument(r));
    }
    ChannelMap channels;
    for (const Part& p : score.parts)
        for (const Voice& v : p.voices)
            if (!channels.first.count(v.name)) {
                // The first part that uses a voice fixes its channels and their number. Later
                // parts may use fewer but not more, because the next channels already belong to
                // another voice.
                channels.first[v.name] = channels.count;
                channels.width[v.name] = v.channels;
                channels.count += v.channels;
            } else if (v.channels > channels.width[v.name]) {
                std::fprintf(stderr, "part %s: voice %s has more channels than where it began\n",
                             p.name.c_str(), v.name.c_str());
                return false;
            }
    m->channels = channels.count + (channels.count % 2); // players like an even count
    if (m->channels > 32) {
        std::fprintf(stderr, "the score needs %d channels, XM has 32\n", m->channels);
        return false;
    }
    m->name = score.title;
    m->speed = score.speed;
    m->bpm = score.bpm;

    std::map<std::string, std::vector<int>> partPatterns;
    for (const Part& p : score.parts) {
        const int rows = p.bars * score.barBeats * score.beatRows;
        // Cells run row by row, so a cell is at row * channels + channel. Cells no note touches
        // stay at their defaults.
        std::vector<XmCell> cells((size_t)rows * m->channels);
        for (const Voice& v : p.voices) {
            auto found = instruments.find(v.instrument);
            if (found == instruments.end()) {
                std::fprintf(stderr, "part %s: no instrument '%s'\n", p.name.c_str(),
                             v.instrument.c_str());
                return false;
            }
            const InstrumentRecipe& ins = *found->second;
            const int first = channels.first[v.name];
            // Chord tones go to channels in order; melody notes take turns so tails ring.
            std::vector<std::vector<Note>> perChannel(v.channels);
            int turn = 0;
            for (size_t i = 0; i < v.notes.size(); ++i) {
                if (v.chords) {
                    size_t k = 0;
                    // Neighbouring notes on the same beat form one chord, its lowest tone on the
                    // first channel. At least one note is taken, and the loop's own increment is
                    // the reason for adding k - 1.
                    while (i + k < v.notes.size() && v.notes[i + k].beat == v.notes[i].beat &&
                           (int)k < v.channels) {
                        perChannel[k].push_back(v.notes[i + k]);
                        ++k;
                    }
                    i += k - 1;
                } else {
                    perChannel[turn].push_back(v.notes[i]);
                    turn = (turn + 1) % v.channels;
                }
            }
            for (int c = 0; c < v.channels; ++c) {
                const std::vector<Note>& notes = perChannel[c];
                for (size_t i = 0; i < notes.size(); ++i) {
                    const Note& n = notes[i];
                    const int row = (int)std::lround(n.beat * score.beatRows);
                    const int midi = n.midi == -2 ? ins.base : n.midi;
                    // XM numbers its notes from 1 to 96, so MIDI 12 to 107 fits and C5, MIDI 72,
                    // becomes 61.
                    if (midi - 11 < 1 || midi - 11 > 96) {
                        std::fprintf(stderr, "part %s: note %d out of range\n", p.name.c_str(),
                                     midi);
                        return false;
                    }
                    XmCell& cell = cells[(size_t)row * m->channels + first + c];
                    cell.note = (uint8_t)(midi - 11);
                    cell.instrument = (uint8_t)ins.index;
                    // Volume column values from 0x10 to 0x50 set volumes 0 to 64, so 48 is written
                    // as 0x40. A note's own volume wins over the voice's, even when it is 0.
                    cell.volume =
                        (uint8_t)(0x10 + std::min(64, n.volume >= 0 ? n.volume : v.volume));
                    if (v.pan >= 0) {
                        cell.effect = 0x08;
                        cell.param = (uint8_t)v.pan;
                    }
                    // Held sounds are let go where the note ends, unless the next begins there.
                    const int end = (int)std::lround((n.beat + n.length) * score.beatRows);
                    const bool next = i + 1 < notes.size() &&
                                      std::lround(notes[i + 1].beat * score.beatRows) == end;
                    // A part's patterns may be followed by any part, so a note held to the
                    // end is let go on the last row rather than left sounding.
                    const int offRow = std::min(end, rows - 1);
                    // One-shot samples end by themselves and need no release. In a 64-row part, a
                    // note from row 60 to 64 is let go on row 63, but one starting on row 63 gets
                    // no release, which would overwrite it.
                    if (ins.loop && !next && offRow > row) {
                        XmCell& off = cells[(size_t)offRow * m->channels + first + c];
                        if (off.note == 0)
                            off.note = 97;
                    }
                }
            }
        }
        // Split into patterns; identical ones are stored once.
        std::vector<int>& list = partPatterns[p.name];
        // The last pattern may be shorter: 96 rows at 64 per pattern give one of 64 and one of 32.
        for (int start = 0; start < rows; start += score.patternRows) {
            XmPattern pattern;
            pattern.rows = std::min(score.patternRows, rows - start);
            pattern.cells.assign(cells.begin() + (size_t)start * m->channels,
                                 cells.begin() + (size_t)(start + pattern.rows) * m->channels);
            int index = -1;
            // The search covers the patterns of all parts so far. Row counts are compared first,
            // so the cell loop runs over two grids of equal size.
            for (size_t k = 0; k < m->patterns.size(); ++k) {
                const XmPattern& q = m->patterns[k];
                bool same = q.rows == pattern.rows;
                for (size_t c = 0; same && c < q.cells.size(); ++c) {
                    const XmCell &a = q.cells[c], &b = pattern.cells[c];
                    same = a.note == b.note && a.instrument == b.instrument &&
                           a.volume == b.volume && a.effect == b.effect && a.param == b.param;
                }
                if (same)
                    index = (int)k;
            }
            if (index < 0) {
                index = (int)m->patterns.size();
                m->patterns.push_back(pattern);
            }
            list.push_back(index);
        }
    }
    for (const std::string& name : score.order) {
        auto found = partPatterns.find(name);
        if (found == partPatterns.end()) {
            std::fprintf(stderr, "order names an unknown part '%s'\n", name.c_str());
            return false;
        }
        // An index above 255 would not fit the byte, but the size check below then rejects the
        // song.
        for (int index : found->second)
            m->order.push_back((uint8_t)index);
    }
    // The restart position counts orders, not parts.
    int restartOrder = 0;
    // With a restart of 2 and opening parts of one and two patterns, the song restarts at order 3.
    // The loop above has already proved that these names exist.
    for (int i = 0; i < score.restart && i < (int)score.order.size(); ++i)
        restartOrder += (int)partPatterns[score.order[i]].size();
    m->restart = restartOrder;
    if (m->order.size() > 256 || m->patterns.size() > 256) {
        std::fprintf(stderr, "the song is too long for XM\n");
        return false;
    }
    return true;
}

} // namespace

// The module should come in empty, because Assemble appends to its lists. After a failure there it
// may be partly filled and must not be used.
bool BuildMusic(const std::string& scorePath, XmModule* module) {
    Score score;
    if (!ReadScore(scorePath, &score))
        return false;
    return Assemble(score, module);
}

// The song is complete in memory before the output file is touched, so a bad score leaves an
// earlier file alone.
bool MakeMusic(const std::string& assetsDir, const std::string& outDir) {
    XmModule module;
    if (!BuildMusic(assetsDir + "/music/julsang.txt", &module))
        return false;
    return WriteWholeFile(outDir + "/julsang.xm", EncodeXm(module));
}
