// Module shell, the top layer: the program itself (entry, command line,
// start-up and shutdown, the buffers, the frame loop and the screen
// dispatch). It may use every other module; none may use it.
//
// The frame loop: present what the last frame drew, run one screen frame,
// wait out the rest of the frame's time.
#pragma once

#include <cstdint>

// Start-up, the frames until a screen sets Quit (or the window closes), and
// shutdown. With a battle map (not -1) the run skips the splash and menus and
// opens the shop on that map; a map the library lacks ends the run with
// exit code 2.
void RunFrameLoop(int32_t battleMap = -1);

// The loop's pieces, for the loop itself and for tests.
void ShowLowMemoryMessage();
void PrepareFirstFrame();
// One frame of the game, or while the help pages show one of theirs
// (help_screen.h). False when the loop is to end (nothing was run).
bool RunOneFrame();
