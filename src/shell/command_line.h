// The command line: options for the platform, --help and --version.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

enum class CommandLineResult : int { Run, Help, Version, Error };

// What the command line asks of the game itself.
struct GameOptions {
  int32_t battleMap = -1;  // --battle N: straight to the shop on map N; -1 through the menus
};

// Reads argv into `options` and `game`. On Error, `error` holds a one-line
// message.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, PlatformOptions* options, GameOptions* game,
                                   std::string* error);
const char* UsageText();
