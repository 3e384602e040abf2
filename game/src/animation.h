// CAnimation: the frame counter of a sprite sheet.
#pragma once

#include <cstdint>

class CAnimation {
public:
    virtual ~CAnimation() = default;

    // Steps at most one frame per call; a larger remainder is stepped off in later calls.
    void Advance(float step);

    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
    int32_t currentFrame = 0;
    int32_t nextFrame = 0;
    float fraction = 0.0f; // the part of a frame that has passed
    float framesPerSecond = 6.0f;
};
