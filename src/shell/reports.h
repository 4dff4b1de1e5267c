// What a script's `state` and `terrain` lines write: the battle's state with
// the screen, the settings, the camera and the view's counters as JSON, and
// the landscape as the map tool's terrain.bin. A player can attach both to a
// bug report.
#pragma once

#include <string>

#include "platform/platform.h"

// The state JSON on one line: the battle's fields, then "screen" (its name),
// "settings", "camera" and "shop" (their fields by name), "arrowPhase", "lockPulse",
// "minimapPulse" and "music", the tune last asked for (-1 none).
std::string StateReport();

// Writes the report `what` (State or Terrain) into the script's file `path`
// (PlatformWriteScriptFile: inside the script's output folder; a file that
// cannot be written is said on stderr and fails the run).
void WriteScriptReport(PlatformEventType what, const std::string& path);
