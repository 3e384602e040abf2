// The audio library calls over SDL2_mixer: one output, tracker music and decoded samples with a
// fixed number of playbacks each.
#include "platform/bass.h"

#include "voice_mix.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

// A buffer this short keeps an explosion within a few hundredths of a second of its cause.
constexpr int kBufferFrames = 512;
constexpr int kInitialChannels = 64;
constexpr DWORD kMaxPlaybacksPerSample = 256;
constexpr int kMaxChannels = 4096;

// Playback handles carry their mixer channel and a generation, so a handle whose playback was
// taken over or freed stops working instead of reaching the new one.
constexpr DWORD kChannelTag = 0x40000000u;
constexpr DWORD kGenerationMask = 0x3FFFu;
constexpr DWORD kLastObjectHandle = 0x3FFFFFFFu;

enum class Output { Closed, Running, Paused, Stopped };

struct Music {
    std::vector<uint8_t> bytes; // the decoder reads from here for the music's whole life
    Mix_Music* mix = nullptr;
    bool loop = false;
    int channels = 0; // the module's channel count, 0 when its format does not say
};

struct Sample {
    Mix_Chunk* chunk = nullptr;
    std::vector<int> channels;
    bool takeOver = false;
};

// One mixer channel: reserved for one sample's playbacks.
struct Slot {
    HSAMPLE owner = 0;
    DWORD issued = 0;   // generation of the newest handle given out
    DWORD started = 0;  // generation whose playback was last started
    uint64_t order = 0; // when that playback started, in plays
    bool hasPlayed = false;
};

struct Audio {
    Output output = Output::Closed;
    DWORD musicVolume = 100;
    DWORD sampleVolume = 100;
    std::map<DWORD, Music> musics;
    std::map<DWORD, Sample> samples;
    std::vector<Slot> slots;
    DWORD lastHandle = 0;
    // The music the mixer holds, playing or stopped part-way (held), 0 none.
    HMUSIC current = 0;
    bool held = false;
    uint64_t plays = 0;
    // The samples' playbacks, one voice per slot.
    platform::VoiceMix voices;

    // A start that fails part-way leaves the output open until the program exits, and the
    // mixer's thread would go on mixing into this object while exit destroys it.
    ~Audio() {
        if (output != Output::Closed)
            Mix_SetPostMix(nullptr, nullptr);
    }
};

Audio& State() {
    static Audio audio;
    return audio;
}

void Complain(const char* call, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Unsupported use is reported on standard error, never in the program's own log.
void Complain(const char* call, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    fprintf(stderr, "platform: %s: %s\n", call, text);
}

int MixVolume(DWORD volume) { return (int)((volume * MIX_MAX_VOLUME + 50) / 100); }

// The tracker decoder's amplitude, measured through Mix_VolumeMusic on the disk driver, rises in
// proportion to the mixer volume up to half of it and from there with the slope (n + 4) / 16 for
// a module of n channels (n at most 31): steeper for many channels, flatter for few. The volume
// that gives the setting's share of the full amplitude inverts that curve.
constexpr int kMusicKnee = MIX_MAX_VOLUME / 2;

int MusicMixVolume(DWORD volume, int channels) {
    if (channels <= 0) {
        return MixVolume(volume);
    }
    const double slope = (std::min(channels, 31) + 4) / 16.0;
    const double full = kMusicKnee + (MIX_MAX_VOLUME - kMusicKnee) * slope;
    const double wanted = full * volume / 100.0;
    const double mix = wanted <= kMusicKnee ? wanted : kMusicKnee + (wanted - kMusicKnee) / slope;
    return std::min(MIX_MAX_VOLUME, (int)std::lround(mix));
}

// The channel count an Extended Module states in its header; 0 for any other data.
int ModuleChannels(const std::vector<uint8_t>& bytes) {
    static const char kSignature[] = "Extended Module: ";
    const size_t signature = sizeof(kSignature) - 1;
    if (bytes.size() < 70 || std::memcmp(bytes.data(), kSignature, signature) != 0) {
        return 0;
    }
    return bytes[68] | (bytes[69] << 8);
}

void ApplyMusicVolume(const Music* music) {
    Mix_VolumeMusic(MusicMixVolume(State().musicVolume, music ? music->channels : 0));
}

void ApplyVolumes() {
    Audio& a = State();
    auto current = a.musics.find(a.current);
    ApplyMusicVolume(current != a.musics.end() ? &current->second : nullptr);
    a.voices.SetVolume(MixVolume(a.sampleVolume));
}

DWORD NewHandle() {
    Audio& a = State();
    do {
        a.lastHandle = a.lastHandle >= kLastObjectHandle ? 1 : a.lastHandle + 1;
    } while (a.musics.count(a.lastHandle) || a.samples.count(a.lastHandle));
    return a.lastHandle;
}

DWORD ChannelHandle(int slot, DWORD generation) {
    return kChannelTag | ((generation & kGenerationMask) << 16) | (DWORD)slot;
}

bool IsChannelHandle(DWORD handle) { return (handle & 0xC0000000u) == kChannelTag; }

// The slot a playback handle still refers to, or -1.
int SlotOf(DWORD handle) {
    Audio& a = State();
    int slot = (int)(handle & 0xFFFFu);
    DWORD generation = (handle >> 16) & kGenerationMask;
    if (slot >= (int)a.slots.size() || a.slots[slot].owner == 0) {
        return -1;
    }
    if ((a.slots[slot].issued & kGenerationMask) != generation) {
        return -1;
    }
    return slot;
}

bool MusicIsCurrent(HMUSIC music) {
    Audio& a = State();
    return a.current == music && Mix_PlayingMusic();
}

// Reserves count unreserved mixer channels for a sample, allocating more when needed.
bool ReserveChannels(HSAMPLE owner, DWORD count, std::vector<int>* channels) {
    Audio& a = State();
    std::vector<int> found;
    for (int i = 0; i < (int)a.slots.size() && found.size() < count; ++i) {
        if (a.slots[i].owner == 0) {
            found.push_back(i);
        }
    }
    if (found.size() < count) {
        int needed = (int)a.slots.size() + (int)(count - found.size());
        if (needed > kMaxChannels) {
            Complain("BASS_SampleLoad", "more than %d playbacks of all samples together",
                     kMaxChannels);
            return false;
        }
        int first = (int)a.slots.size();
        a.slots.resize(needed);
        a.voices.Resize(a.slots.size());
        for (int i = first; i < needed; ++i) {
            found.push_back(i);
        }
    }
    for (int channel : found) {
        a.slots[channel].owner = owner;
        a.slots[channel].hasPlayed = false;
    }
    *channels = found;
    return true;
}

void ReleaseChannels(const Sample& sample) {
    Audio& a = State();
    for (int channel : sample.channels) {
        a.voices.Halt(channel);
        a.slots[channel].owner = 0;
        ++a.slots[channel].issued;
    }
}

bool PlayMusic(HMUSIC handle, Music& music, BOOL restart) {
    Audio& a = State();
    if (MusicIsCurrent(handle)) {
        if (!restart) {
            if (a.held) {
                Mix_ResumeMusic();
                a.held = false;
            }
            return true;
        }
    } else if (a.current != 0 && Mix_PlayingMusic() && !a.held) {
        Complain("BASS_ChannelPlay", "only one music can play at a time");
        return false;
    }
    // A music played while another holds its position takes the mixer's one music place; the
    // other starts from the beginning when it is played again.
    ApplyMusicVolume(&music);
    if (Mix_PlayMusic(music.mix, music.loop ? -1 : 0) != 0) {
        Complain("BASS_ChannelPlay", "cannot play the music: %s", Mix_GetError());
        ApplyVolumes();
        return false;
    }
    Mix_ResumeMusic();
    a.current = handle;
    a.held = false;
    return true;
}

void MixVoices(void*, Uint8* stream, int bytes) {
    State().voices.Mix(reinterpret_cast<int16_t*>(stream), bytes / 2);
}

bool PlayChannel(DWORD handle, BOOL restart) {
    Audio& a = State();
    int slot = SlotOf(handle);
    if (slot < 0) {
        return false;
    }
    Slot& s = a.slots[slot];
    if (!restart && s.hasPlayed && s.started == s.issued && a.voices.Playing(slot)) {
        return true;
    }
    auto sample = a.samples.find(s.owner);
    if (sample == a.samples.end()) {
        return false;
    }
    const Mix_Chunk* chunk = sample->second.chunk;
    a.voices.Start(slot, reinterpret_cast<const int16_t*>(chunk->abuf), chunk->alen / 2);
    s.started = s.issued;
    s.hasPlayed = true;
    s.order = ++a.plays;
    return true;
}

} // namespace

extern "C" {

DWORD BASS_GetVersion() { return 0x20002; }

DWORD BASS_SetConfig(DWORD option, DWORD value) {
    Audio& a = State();
    if (option != BASS_CONFIG_GVOL_MUSIC && option != BASS_CONFIG_GVOL_SAMPLE) {
        Complain("BASS_SetConfig", "option %u is not supported", option);
        return 0xFFFFFFFFu;
    }
    if (value > 100) {
        Complain("BASS_SetConfig", "volume %u is outside 0 to 100", value);
        return 0xFFFFFFFFu;
    }
    (option == BASS_CONFIG_GVOL_MUSIC ? a.musicVolume : a.sampleVolume) = value;
    if (a.output != Output::Closed) {
        ApplyVolumes();
    }
    return value;
}

BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND, const void* deviceGuid) {
    Audio& a = State();
    if (a.output != Output::Closed) {
        Complain("BASS_Init", "the output is already open");
        return FALSE;
    }
    if (device != 1 && device != -1) {
        Complain("BASS_Init", "device %d is not supported, only the default output", device);
        return FALSE;
    }
    if (flags != 0 || deviceGuid != nullptr) {
        Complain("BASS_Init", "flags 0x%X and device GUIDs are not supported", flags);
        return FALSE;
    }
    if (freq < 8000 || freq > 192000) {
        Complain("BASS_Init", "frequency %u is not supported", freq);
        return FALSE;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Complain("BASS_Init", "no audio output: %s", SDL_GetError());
        return FALSE;
    }
    if ((Mix_Init(MIX_INIT_MOD | MIX_INIT_OGG) & MIX_INIT_MOD) == 0) {
        Complain("BASS_Init", "no tracker music decoder: %s", Mix_GetError());
    }
    if (Mix_OpenAudio((int)freq, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        Complain("BASS_Init", "cannot open the audio output: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return FALSE;
    }
    if (a.slots.size() < (size_t)kInitialChannels) {
        a.slots.resize(kInitialChannels);
    }
    a.voices.Resize(a.slots.size());
    Mix_SetPostMix(MixVoices, nullptr);
    ApplyVolumes();
    a.current = 0;
    a.held = false;
    a.output = Output::Running;
    return TRUE;
}

BOOL BASS_Free() {
    Audio& a = State();
    if (a.output == Output::Closed) {
        return FALSE;
    }
    a.voices.Halt(-1);
    Mix_HaltMusic();
    for (auto& entry : a.musics) {
        Mix_FreeMusic(entry.second.mix);
    }
    for (auto& entry : a.samples) {
        Mix_FreeChunk(entry.second.chunk);
    }
    a.musics.clear();
    a.samples.clear();
    // Slots keep their generations, so a playback handle from before never works again.
    for (Slot& slot : a.slots) {
        slot.owner = 0;
        slot.hasPlayed = false;
        ++slot.issued;
    }
    a.current = 0;
    a.held = false;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    a.output = Output::Closed;
    return TRUE;
}

BOOL BASS_Start() {
    Audio& a = State();
    if (a.output == Output::Closed) {
        return FALSE;
    }
    if (a.output == Output::Paused) {
        a.voices.Pause(false);
        if (a.current != 0 && !a.held) {
            Mix_ResumeMusic();
        }
    }
    a.output = Output::Running;
    return TRUE;
}

BOOL BASS_Stop() {
    Audio& a = State();
    if (a.output == Output::Closed) {
        return FALSE;
    }
    a.voices.Halt(-1);
    if (a.current != 0 && Mix_PlayingMusic()) {
        Mix_PauseMusic();
        a.held = true;
    }
    a.output = Output::Stopped;
    return TRUE;
}

BOOL BASS_Pause() {
    Audio& a = State();
    if (a.output == Output::Closed) {
        return FALSE;
    }
    if (a.output == Output::Running) {
        a.voices.Pause(true);
        Mix_PauseMusic();
        a.output = Output::Paused;
    }
    return TRUE;
}

HMUSIC BASS_MusicLoad(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags,
                      DWORD freq) {
    Audio& a = State();
    if (a.output == Output::Closed) {
        Complain("BASS_MusicLoad", "the output is not open");
        return 0;
    }
    if (!mem) {
        Complain("BASS_MusicLoad", "only music in memory is supported");
        return 0;
    }
    if (file == nullptr || length == 0) {
        Complain("BASS_MusicLoad", "no data");
        return 0;
    }
    if ((flags & ~(DWORD)(BASS_MUSIC_LOOP | BASS_MUSIC_RAMP)) != 0 || freq != 0) {
        Complain("BASS_MusicLoad", "flags 0x%X with frequency %u are not supported", flags, freq);
        return 0;
    }
    const uint8_t* data = static_cast<const uint8_t*>(file) + offset;
    Music music;
    music.bytes.assign(data, data + length);
    music.loop = (flags & BASS_MUSIC_LOOP) != 0;
    music.channels = ModuleChannels(music.bytes);
    SDL_RWops* source = SDL_RWFromConstMem(music.bytes.data(), (int)music.bytes.size());
    music.mix = source ? Mix_LoadMUSType_RW(source, MUS_MOD, SDL_TRUE) : nullptr;
    if (music.mix == nullptr) {
        Complain("BASS_MusicLoad", "not a tracker module: %s", Mix_GetError());
        return 0;
    }
    HMUSIC handle = NewHandle();
    a.musics[handle] = std::move(music);
    return handle;
}

BOOL BASS_MusicFree(HMUSIC handle) {
    Audio& a = State();
    auto found = a.musics.find(handle);
    if (handle == 0 || found == a.musics.end()) {
        return FALSE;
    }
    if (a.current == handle) {
        Mix_HaltMusic();
        a.current = 0;
        a.held = false;
    }
    Mix_FreeMusic(found->second.mix);
    a.musics.erase(found);
    return TRUE;
}

HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD max,
                        DWORD flags) {
    Audio& a = State();
    if (a.output == Output::Closed) {
        Complain("BASS_SampleLoad", "the output is not open");
        return 0;
    }
    if (!mem) {
        Complain("BASS_SampleLoad", "only samples in memory are supported");
        return 0;
    }
    if (file == nullptr || length == 0 || length > 0x7FFFFFFFu) {
        Complain("BASS_SampleLoad", "no data");
        return 0;
    }
    if (max == 0 || max > kMaxPlaybacksPerSample) {
        Complain("BASS_SampleLoad", "%u playbacks are not supported (1 to %u)", max,
                 kMaxPlaybacksPerSample);
        return 0;
    }
    if ((flags & ~(DWORD)BASS_SAMPLE_OVER_POS) != 0) {
        Complain("BASS_SampleLoad", "flags 0x%X are not supported", flags);
        return 0;
    }
    SDL_RWops* source = SDL_RWFromConstMem(static_cast<const uint8_t*>(file) + offset, (int)length);
    Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (chunk == nullptr) {
        Complain("BASS_SampleLoad", "cannot decode the sample: %s", Mix_GetError());
        return 0;
    }
    HSAMPLE handle = NewHandle();
    Sample sample;
    sample.chunk = chunk;
    sample.takeOver = (flags & BASS_SAMPLE_OVER_POS) != 0;
    if (!ReserveChannels(handle, max, &sample.channels)) {
        Mix_FreeChunk(chunk);
        return 0;
    }
    a.samples[handle] = std::move(sample);
    return handle;
}

BOOL BASS_SampleFree(HSAMPLE handle) {
    Audio& a = State();
    auto found = a.samples.find(handle);
    if (handle == 0 || found == a.samples.end()) {
        return FALSE;
    }
    ReleaseChannels(found->second);
    Mix_FreeChunk(found->second.chunk);
    a.samples.erase(found);
    return TRUE;
}

HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, BOOL onlyNew) {
    Audio& a = State();
    auto found = a.samples.find(handle);
    if (handle == 0 || found == a.samples.end()) {
        return 0;
    }
    const Sample& sample = found->second;
    int chosen = -1;
    for (int channel : sample.channels) {
        if (!a.voices.Playing(channel)) {
            chosen = channel;
            break;
        }
    }
    if (chosen < 0) {
        if (onlyNew || !sample.takeOver) {
            return 0;
        }
        // The busy playback that started first; it ends only when the new one is played, so a
        // paused one is not lost to a play that the paused output refuses.
        for (int channel : sample.channels) {
            if (chosen < 0 || a.slots[channel].order < a.slots[chosen].order) {
                chosen = channel;
            }
        }
    }
    Slot& slot = a.slots[chosen];
    ++slot.issued;
    return ChannelHandle(chosen, slot.issued);
}

BOOL BASS_SampleStop(HSAMPLE handle) {
    Audio& a = State();
    auto found = a.samples.find(handle);
    if (handle == 0 || found == a.samples.end()) {
        return FALSE;
    }
    for (int channel : found->second.channels) {
        a.voices.Halt(channel);
    }
    return TRUE;
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
    Audio& a = State();
    if (handle == 0 || a.output != Output::Running) {
        return FALSE;
    }
    if (IsChannelHandle(handle)) {
        return PlayChannel(handle, restart) ? TRUE : FALSE;
    }
    auto music = a.musics.find(handle);
    if (music != a.musics.end()) {
        return PlayMusic(handle, music->second, restart) ? TRUE : FALSE;
    }
    if (a.samples.count(handle)) {
        Complain("BASS_ChannelPlay", "a sample plays only through BASS_SampleGetChannel");
    }
    return FALSE;
}

BOOL BASS_ChannelStop(DWORD handle) {
    Audio& a = State();
    if (handle == 0 || a.output == Output::Closed) {
        return FALSE;
    }
    if (IsChannelHandle(handle)) {
        int slot = SlotOf(handle);
        if (slot < 0) {
            return FALSE;
        }
        if (a.slots[slot].hasPlayed && a.slots[slot].started == a.slots[slot].issued) {
            a.voices.Halt(slot);
        }
        return TRUE;
    }
    if (a.musics.count(handle) == 0) {
        if (a.samples.count(handle)) {
            Complain("BASS_ChannelStop", "a sample stops through BASS_SampleStop");
        }
        return FALSE;
    }
    if (MusicIsCurrent(handle) && !a.held) {
        Mix_PauseMusic();
        a.held = true;
    }
    return TRUE;
}

} // extern "C"
