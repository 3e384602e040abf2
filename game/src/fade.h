// CFade: a picture's brightness that rises from black, holds while its owner decides, and sinks
// back below black; the intro's logo and the game-over picture fade by it.
#pragma once

// What one step of a fade did.
enum FadeStep {
    FADE_RISING,  // the step went to the rise, which may have ended in it
    FADE_HOLDING, // nothing changed: the owner's hold runs in this step
    FADE_FALLING, // the step went to the fall
    FADE_FALLEN,  // the fall is below black: the owner closes
};

class CFade {
public:
    // Brightness gained and lost per second.
    CFade(float riseRate, float fallRate) : m_riseRate(riseRate), m_fallRate(fallRate) {}

    // Black, rising, nothing held yet.
    void Start();
    // The rise ends in the first step above full brightness, which then stays at full; the fall
    // ends in the first step below black.
    FadeStep Step(float step);
    // The time held so far, this step's included.
    float Hold(float step) { return holdTimer += step; }
    void Fall() { fadingOut = true; }

    float level = 0.0f; // 0 black .. 1 full
    float holdTimer = 0.0f;
    bool fadingIn = false;
    bool fadingOut = false;

private:
    float m_riseRate;
    float m_fallRate;
};
