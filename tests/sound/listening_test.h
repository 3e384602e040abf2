// A test that listens to the mixer's output through SDL's disk audio driver.
#pragma once

#include "sound/disk_output.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace soundtest {

class ListeningTest : public ::testing::Test {
protected:
    // Once the mixer is open: checks its format and starts reading what it writes to path.
    void Listen(const std::string& path, int* rate = nullptr) {
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 2);
        if (rate)
            *rate = frequency;
        output = std::make_unique<DiskOutput>(path, frequency);
    }

    size_t Now() const { return output->Windows(); }
    int WaitAudible(size_t from, double timeout = 5.0) {
        return output->WaitAudible(from, timeout);
    }
    int WaitSilence(size_t from, int windows, double timeout = 5.0) {
        return output->WaitSilence(from, windows, timeout);
    }
    // Audible windows of one uninterrupted play that start begins.
    int PlayedLength(const std::function<void()>& start) { return output->PlayedLength(start); }

    std::unique_ptr<DiskOutput> output;
};

} // namespace soundtest
