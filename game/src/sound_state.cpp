// The sound state: the rules its sample table keeps, and the low-ammunition repeat.
#include "sound_state.h"

#include "game_globals.h"
#include "game_messages.h"
#include "sound_interface.h"

namespace {

// Registers the game's sound samples and plays them when their messages arrive, the message number
// serving as the sample id. Compile-time checks keep the table in step with the ids, so a missing,
// misplaced or repeated row stops the build. Init adds the rows and Exit deletes them in reverse,
// while OnMessage switches the low-ammunition repeat that Update times. Without g_sound nothing
// plays, but the repeat is still tracked.
constexpr bool SameName(const char* a, const char* b) {
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Row k holds the k-th id of 1, 2, ... below SND_ID_END, 8 left out: it only stops the warning.
constexpr bool OneRowPerSoundId() {
    int expected = 1;
    for (const SoundSample& sample : g_soundSamples) {
        if (expected == MSG_LOW_AMMO_SOUND_OFF)
            ++expected;
        if (sample.id != expected)
            return false;
        ++expected;
    }
    // Catches rows missing at the table's end, which the loop cannot notice.
    return expected == SND_ID_END;
}

constexpr bool NamesDifferAndPlay() {
    for (int i = 0; i < SOUND_SAMPLE_COUNT; ++i) {
        if (g_soundSamples[i].maxPlaybacks < 1)
            return false;
        // Comparing with the earlier rows alone covers each pair once.
        for (int k = 0; k < i; ++k) {
            if (SameName(g_soundSamples[k].name, g_soundSamples[i].name))
                return false;
        }
    }
    return true;
}

static_assert(SND_ID_END <= 64, "the sound plug-in holds the ids 0 to 63");
static_assert(
    OneRowPerSoundId(),
    "g_soundSamples: one row for each sound id below SND_ID_END but 8, in ascending order");
static_assert(NamesDifferAndPlay(), "g_soundSamples: each name once, each at least one playback");

} // namespace

bool CEngineState_Sound::Init() {
    if (g_sound) {
        for (const SoundSample& sample : g_soundSamples)
            g_sound->Sfx_Add(sample.id, sample.name, sample.maxPlaybacks);
    }
    return true;
}

void CEngineState_Sound::Exit() {
    if (!g_sound)
        return;
    for (int i = SOUND_SAMPLE_COUNT - 1; i >= 0; --i)
        g_sound->Sfx_Delete(g_soundSamples[i].id);
}

void CEngineState_Sound::OnMessage(int message, void* param) {
    (void)param;
    // Both warning switches are taken out first, since what is left goes to Sfx_Play as an id.
    if (message == MSG_LOW_AMMO_SOUND_OFF) {
        repeat = false;
    } else if (message == MSG_LOW_AMMO_SOUND_ON) {
        repeat = true;
        // The first warning sounds in the next step.
        repeatTimer = 1.0f;
    } else if (g_sound) {
        g_sound->Sfx_Play(message);
    }
}

uint32_t CEngineState_Sound::GetMessageMask() { return MSGMASK_SOUND; }

void CEngineState_Sound::Update(ActionBuffer* actions, float step) {
    (void)actions;
    if (!repeat)
        return;
    repeatTimer += step;
    if (repeatTimer > 1.0f) {
        // Keeps the excess so the rate stays even: 1.02 leaves 0.02, and the next warning follows
        // 0.98 seconds later at the earliest.
        repeatTimer -= 1.0f;
        if (g_sound)
            g_sound->Sfx_Play(SND_LOW_AMMO_WARNING);
    }
}
