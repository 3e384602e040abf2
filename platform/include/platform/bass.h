// The audio library calls the sound plug-in uses, declared here for Linux and implemented over
// SDL2_mixer: one output, tracker music modules and decoded samples, all loaded from memory.
#pragma once

#include "platform/platform_export.h"
#include "platform/win32.h"

// Handles are 32-bit values; 0 is never a valid handle and 0xFFFFFFFF is never given out.
typedef DWORD HMUSIC;
typedef DWORD HSAMPLE;
typedef DWORD HCHANNEL;

// Music flags.
#define BASS_MUSIC_LOOP 0x4
// Accepted for compatibility; the tracker decoder always ramps volume changes.
#define BASS_MUSIC_RAMP 0x200

// Sample flag: a new playback takes over the one that has played longest when all are busy.
#define BASS_SAMPLE_OVER_POS 0x20000

// Configuration options; both volumes run from 0 to 100.
#define BASS_CONFIG_GVOL_SAMPLE 4
#define BASS_CONFIG_GVOL_MUSIC 6

extern "C" {
// Major version in the high word, minor in the low word.
PLATFORM_API DWORD BASS_GetVersion();
// The value now in effect, or 0xFFFFFFFF for an unknown option or a value out of range. May be
// called before BASS_Init; the value is applied as soon as the output opens.
PLATFORM_API DWORD BASS_SetConfig(DWORD option, DWORD value);
// device 1 (or -1) is the default output; flags must be 0 and deviceGuid NULL. The output runs
// at once.
PLATFORM_API BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND window,
                            const void* deviceGuid);
// Frees every music and sample and closes the output.
PLATFORM_API BOOL BASS_Free();
// Output runs again; what BASS_Pause paused goes on where it was.
PLATFORM_API BOOL BASS_Start();
// Stops every playback and the music (which keeps its position).
PLATFORM_API BOOL BASS_Stop();
// Pauses all output. While it is paused or stopped, BASS_ChannelPlay refuses.
PLATFORM_API BOOL BASS_Pause();

// mem must be TRUE: file points at length bytes (from offset), which the layer copies at once.
PLATFORM_API HMUSIC BASS_MusicLoad(BOOL mem, const void* file, DWORD offset, DWORD length,
                                   DWORD flags, DWORD freq);
PLATFORM_API BOOL BASS_MusicFree(HMUSIC music);

// mem must be TRUE; the data (WAV or OGG) is decoded at once. max playbacks may sound at once.
PLATFORM_API HSAMPLE BASS_SampleLoad(BOOL mem, const void* file, DWORD offset, DWORD length,
                                     DWORD max, DWORD flags);
// Stops the sample's playbacks, then frees it.
PLATFORM_API BOOL BASS_SampleFree(HSAMPLE sample);
// A free playback of the sample, or (with BASS_SAMPLE_OVER_POS and onlyNew FALSE) the one that
// has played longest, which stops when the new one is played; 0 when none can be had.
PLATFORM_API HCHANNEL BASS_SampleGetChannel(HSAMPLE sample, BOOL onlyNew);
PLATFORM_API BOOL BASS_SampleStop(HSAMPLE sample);

// handle is a sample playback or a music. restart TRUE plays from the start; FALSE resumes a
// stopped music where it stopped.
PLATFORM_API BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
// A music keeps its position; a sample playback ends.
PLATFORM_API BOOL BASS_ChannelStop(DWORD handle);
}
