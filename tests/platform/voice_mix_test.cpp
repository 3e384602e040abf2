// The layer's own mix of the samples: exact below the limiter's knee, never at full scale above.
#include "voice_mix.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::LimitMix;
using platform::VoiceMix;

// Pins down the limiter as a plain function and then the mixer that applies it to the sum of
// stream and voices. The mixer test carries one VoiceMix through all its steps, so each
// expectation depends on the positions, pause and volume left by the step before.
TEST(LimitMix, KeepsTheSumBelowTheKneeAndBendsItBelowFullScaleAbove) {
    for (int32_t sum : {0, 1, -1, 1000, -1000, 24576, -24576})
        EXPECT_EQ(LimitMix(sum), sum);
    int32_t previous = LimitMix(24576);
    // Runs up to 64 samples of full scale added together. The result may never fall as the sum
    // grows, and a negative sum must mirror the positive one.
    for (int32_t sum = 24577; sum < 32768 * 64; sum += 7) {
        const int32_t limited = LimitMix(sum);
        ASSERT_GE(limited, previous) << sum;
        ASSERT_LT(limited, 32767) << sum;
        ASSERT_EQ(LimitMix(-sum), -limited) << sum;
        previous = limited;
    }
    // The extremes get their own checks, since INT32_MIN has no positive counterpart to mirror.
    EXPECT_LT(LimitMix(INT32_MAX), 32767);
    EXPECT_GT(LimitMix(INT32_MIN), -32767);
}

TEST(VoiceMix, AddsEachPlayingVoiceAtItsVolumeOntoTheStream) {
    const std::vector<int16_t> loud(8, 30000), quiet = {101, -101, 3, -3, 7, -7, 0, 0};
    VoiceMix mix;
    mix.Resize(3);
    // 64 is half of the full volume, 128. The sample 101 adds 50 and -101 takes away 50, while 3
    // and -3 give 1 and -1, so 100 becomes 150, 50, 101 and 99.
    mix.SetVolume(64);
    std::vector<int16_t> stream = {100, 100, 100, 100, 100, 100, 100, 100};
    mix.Mix(stream.data(), int(stream.size()));
    EXPECT_EQ(stream, std::vector<int16_t>(8, 100)) << "no voice leaves the stream alone";

    // Each share rounds toward zero, as the mixer's own channels round it.
    mix.Start(1, quiet.data(), uint32_t(quiet.size()));
    stream.assign(8, 100);
    // Takes only the first four of the voice's eight samples, so that it is still playing
    // afterwards.
    mix.Mix(stream.data(), 4);
    EXPECT_EQ(stream, (std::vector<int16_t>{150, 50, 101, 99, 100, 100, 100, 100}));
    EXPECT_TRUE(mix.Playing(1));
    mix.Pause(true);
    mix.Mix(stream.data(), 4);
    EXPECT_EQ(stream[0], 150) << "a paused voice keeps its place";
    mix.Pause(false);
    mix.Mix(stream.data() + 4, 4);
    EXPECT_EQ(stream, (std::vector<int16_t>{150, 50, 101, 99, 103, 97, 100, 100}));
    EXPECT_FALSE(mix.Playing(1)) << "played to its end";

    // Three loud voices together: limited once, below full scale, the same every time.
    std::vector<int16_t> first;
    for (int run = 0; run < 2; ++run) {
        mix.SetVolume(128);
        for (int voice = 0; voice < 3; ++voice)
            mix.Start(voice, loud.data(), uint32_t(loud.size()));
        stream.assign(8, 0);
        mix.Mix(stream.data(), 8);
        // Three times 30000 is 90000, far beyond 16 bits. The sum has to be kept wide and bent
        // once at the end; limiting after each voice would give another value.
        EXPECT_EQ(stream[0], LimitMix(90000));
        if (run == 0)
            first = stream;
        EXPECT_EQ(stream, first);
    }
    mix.Start(2, loud.data(), uint32_t(loud.size()));
    // -1 stands for all voices, so voice 2 stops without being named.
    mix.Halt(-1);
    EXPECT_FALSE(mix.Playing(2));
}

} // namespace
