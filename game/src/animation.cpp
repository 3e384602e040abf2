// CAnimation::Advance.
#include "animation.h"

// Carries the surplus over: a fraction of 1.25 steps one frame and leaves 0.25.
void CAnimation::Advance(float step) {
    fraction += step * framesPerSecond;
    if (!(fraction > 1.0f))
        return;
    fraction -= 1.0f;
    currentFrame = nextFrame;
    ++nextFrame;
    if (nextFrame > lastFrame)
        nextFrame = firstFrame;
}
