// The rise, hold and fall of a picture's brightness.
#include "fade.h"

// Moves a brightness level through rise, hold and fall, with at most one phase advancing per step.
// Start begins the rise, and the owner ends the hold with Fall.
void CFade::Start() {
    holdTimer = 0.0f;
    level = 0.0f;
    fadingIn = true;
    fadingOut = false;
}

FadeStep CFade::Step(float step) {
    if (fadingIn) {
        level += step * m_riseRate;
        if (level > 1.0f) {
            fadingIn = false;
            level = 1.0f;
        }
        return FADE_RISING;
    }
    // A Fall requested during the rise takes effect only once the rise has finished.
    if (fadingOut) {
        level -= step * m_fallRate;
        return level < 0.0f ? FADE_FALLEN : FADE_FALLING;
    }
    return FADE_HOLDING;
}
