// The samples' playbacks, mixed onto the music by the layer itself: the mixer's own sum saturates
// at every channel it adds, which cuts a busy moment flat; here the whole sum is taken in wide
// integers and limited once.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

// The mix as it leaves: unchanged up to three quarters of full scale, bent smoothly above, and
// never at full scale.
int16_t LimitMix(int32_t sum);

class VoiceMix {
public:
    // The number of voices; new ones are idle, the calls below take a voice below it.
    void Resize(size_t voices);
    // Plays samples 16-bit samples (interleaved, as the output takes them) from the start.
    void Start(int voice, const int16_t* data, uint32_t samples);
    // Silences one voice, or every voice for -1.
    void Halt(int voice);
    // Playing, paused or not, until its last sample is mixed or it is halted.
    bool Playing(int voice);
    void Pause(bool paused);
    // The mixer's volume of the samples, 0 to 128.
    void SetVolume(int volume);

    // On the audio thread, after the music: adds the voices to the stream's samples. Allocates
    // nothing; a stream without a playing voice is left as it is.
    void Mix(int16_t* stream, int samples);

private:
    struct Voice {
        const int16_t* data = nullptr;
        uint32_t length = 0;
        uint32_t position = 0;
        bool paused = false;
    };
    static constexpr int kBlock = 4096;

    SDL_SpinLock m_lock = 0;
    std::vector<Voice> m_voices;
    int m_volume = 128;
    int32_t m_sum[kBlock] = {};
};

} // namespace platform
