// The layer's own mix of the samples' playbacks and its limiter.
#include "voice_mix.h"

#include <algorithm>

namespace platform {

namespace {

// Magnitudes up to 24576 pass unchanged; everything louder is squeezed into the 8191 steps of
// kRoom above it.
constexpr int32_t kKnee = 24576;
constexpr int32_t kRoom = 32767 - kKnee;
constexpr int kFullVolume = 128;

// Holds the spin lock for a scope. SDL's spin lock is not recursive, so a method holding it must
// not call another that locks.
class Locked {
public:
    explicit Locked(SDL_SpinLock* lock) : m_lock(lock) { SDL_AtomicLock(m_lock); }
    ~Locked() { SDL_AtomicUnlock(m_lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SDL_SpinLock* m_lock;
};

} // namespace

// Works in 64 bits so that negating the lowest int32 and the product below cannot overflow. A sum
// of 32767 is 8191 over the knee and gives 24576 + 8191 * 8191 / 16382 = 28671; -32767 gives
// -28671.
int16_t LimitMix(int32_t sum) {
    const int64_t size = sum < 0 ? -int64_t(sum) : int64_t(sum);
    if (size <= kKnee) {
        return int16_t(sum);
    }
    // Slope 1 at the knee, approaching full scale without reaching it.
    const int64_t over = size - kKnee;
    const int32_t limited = kKnee + int32_t(over * kRoom / (over + kRoom));
    return int16_t(sum < 0 ? -limited : limited);
}

void VoiceMix::Resize(size_t voices) {
    Locked locked(&m_lock);
    m_voices.resize(voices);
}

// Replaces whatever the voice was playing and clears its pause. The samples are not copied, so
// data must stay valid until the voice has played out or is halted.
void VoiceMix::Start(int voice, const int16_t* data, uint32_t samples) {
    Locked locked(&m_lock);
    m_voices[size_t(voice)] = Voice{data, samples, 0, false};
}

// Because Mix holds the same lock, it no longer reads a halted voice's samples once this returns.
void VoiceMix::Halt(int voice) {
    Locked locked(&m_lock);
    for (size_t i = 0; i < m_voices.size(); ++i) {
        if (voice < 0 || size_t(voice) == i) {
            m_voices[i] = Voice();
        }
    }
}

bool VoiceMix::Playing(int voice) {
    Locked locked(&m_lock);
    const Voice& v = m_voices[size_t(voice)];
    return v.data != nullptr && v.position < v.length;
}

// Marks the voices as they are now; a later Start clears the mark for its voice.
void VoiceMix::Pause(bool paused) {
    Locked locked(&m_lock);
    for (Voice& v : m_voices) {
        v.paused = paused;
    }
}

void VoiceMix::SetVolume(int volume) {
    Locked locked(&m_lock);
    m_volume = volume;
}

// Works through the stream in blocks of at most kBlock, so the fixed m_sum suffices for a stream
// of any length.
void VoiceMix::Mix(int16_t* stream, int samples) {
    Locked locked(&m_lock);
    for (int done = 0; done < samples; done += kBlock) {
        const int n = std::min(kBlock, samples - done);
        int16_t* out = stream + done;
        bool mixed = false;
        for (int i = 0; i < n; ++i) {
            m_sum[i] = out[i];
        }
        for (Voice& v : m_voices) {
            if (v.data == nullptr || v.paused || v.position >= v.length) {
                continue;
            }
            const uint32_t count = std::min(uint32_t(n), v.length - v.position);
            const int16_t* in = v.data + v.position;
            // Each playback's share rounds as the mixer's own channels round it.
            for (uint32_t i = 0; i < count; ++i) {
                m_sum[i] += int32_t(in[i]) * m_volume / kFullVolume;
            }
            v.position += count;
            mixed = true;
        }
        if (mixed) {
            for (int i = 0; i < n; ++i) {
                out[i] = LimitMix(m_sum[i]);
            }
        }
    }
}

} // namespace platform
