// The main menu's memory between frames.
#pragma once

#include <cstdint>

// 1 when a save game file was found; -1 when not yet known or not found, on
// which the menu looks for the file again.
extern int32_t resumeState;
