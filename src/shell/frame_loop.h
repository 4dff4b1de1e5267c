// The frame loop: present what the last frame drew, run one screen frame,
// wait out the rest of the frame's time.
#pragma once

#include <cstdint>

extern int32_t FrameMillis;  // length of the previous frame in ms; 30 before the first
extern int32_t FrameStep;    // always 20 between frames
extern int32_t LowMemory;    // 1: start-up found too little memory

uint32_t GetTicks();
void MarkFrameTime();
uint32_t MillisSinceMark();

// Presents the FrameBuffer when asked, then handles every pending window
// event (keys, a closed window, a script's checks) without waiting.
void PumpMessages(bool present);

// True once the window was closed (or a run's script or frame limit ended
// it); the loop then stops at the start of its next frame.
bool QuitRequested();
// The process's exit code: 0, or 3 after a failed script `expect`.
int ExitCode();

// Start-up, the frames until a screen sets Quit (or the window closes), and
// shutdown.
void RunFrameLoop();

// The loop's pieces, for the loop itself and for tests.
void ResetFrameLoop();  // no quit asked, exit code 0
void ShowLowMemoryMessage();
void PrepareFirstFrame();
bool RunOneFrame();  // false when the loop is to end (nothing was run)
