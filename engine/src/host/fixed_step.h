// The fixed logic step and how a frame's time is spent on it.
#pragma once

// Every logic step, and every state update, is given exactly this.
const float kLogicStep = 1.0f / 150.0f;

// Adds one frame's time to the accumulator (kept as a float) and runs every whole step it
// holds; the remainder is carried into the next frame. Returns the steps run.
template <class Step> int RunFixedSteps(float* accumulator, double elapsed, Step step) {
    *accumulator = (float)(*accumulator + elapsed);
    int steps = 0;
    while (*accumulator >= kLogicStep) {
        step();
        *accumulator -= kLogicStep;
        ++steps;
    }
    return steps;
}
