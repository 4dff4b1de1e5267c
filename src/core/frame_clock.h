// Module core, above platform: the records and helpers every part of the game
// shares (the FrameBuffer, the keys, this clock and message pump, the
// settings, the screen number, the random generator). It may use platform.
//
// The frame loop's clock, its message pump and the flags every part of the
// game reads. The loop itself (which screen runs, how long a frame lasts)
// belongs to the shell; what lies here is what screens, the sound and long
// work inside a frame need from it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

extern int32_t FrameMillis;  // length of the previous frame in ms; 30 before the first
extern int32_t FrameStep;    // always 20 between frames
extern int32_t LowMemory;    // 1: start-up found too little memory

uint32_t GetTicks();
// The frame's start mark, and the milliseconds since it.
void MarkFrameTime();
uint32_t FrameMark();
uint32_t MillisSinceMark();

// Presents the FrameBuffer when asked, then handles every pending window
// event (keys, a closed window, a script's checks and reports) without
// waiting.
void PumpMessages(bool present);
// What the pump does with one event: a key sets or clears its flag, a closed
// window asks to quit, a script's check or report is carried out, the help
// key is noted (TakeHelpAsked); a PortKey is not the game's and does nothing.
void HandlePlatformEvent(const PlatformEvent& event);
// Whether the port's help key was pressed since the last call (or since
// ResetQuitState); the call forgets it.
bool TakeHelpAsked();

// Writes what a script's `state` or `terrain` line asks for into `path`; the
// program hands one over, as only it knows the whole game.
using ReportWriter = void (*)(PlatformEventType what, const std::string& path);
void SetReportWriter(ReportWriter writer);

// True once the window was closed (or a run's script or frame limit ended
// it); the loop then stops at the start of its next frame.
bool QuitRequested();
// The process's exit code: 0, or 3 after a failed script `expect`.
int ExitCode();
// No quit asked, exit code 0, no help asked: as before the first frame.
void ResetQuitState();
// Ends the run at the start of the next frame with `exitCode`.
void RequestQuit(int exitCode);
