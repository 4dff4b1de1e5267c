// The frame loop: present what the last frame drew, run one screen frame,
// wait out the rest of the frame's time.
#pragma once

#include <cstdint>

// Start-up, the frames until a screen sets Quit (or the window closes), and
// shutdown.
void RunFrameLoop();

// The loop's pieces, for the loop itself and for tests.
void ShowLowMemoryMessage();
void PrepareFirstFrame();
bool RunOneFrame();  // false when the loop is to end (nothing was run)
