// The command line: options for the platform, --help and --version.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

enum class CommandLineResult : int { Run, Help, Version, Error };

// What the command line asks of the game itself.
enum class NetRole : int { None, Host, Join, Watch };
constexpr uint16_t kDefaultNetPort = 46176;

struct GameOptions {
  int32_t battleMap = -1;  // --battle N: straight to the shop on map N-1 (the library's index); -1 through the menus
  NetRole netRole = NetRole::None;  // --host [PORT], --join HOST[:PORT], --watch HOST[:PORT]
  std::string netHost;              // --join: the host's name or address; --host: the address to take (empty: all)
  uint16_t netPort = kDefaultNetPort;
  std::string netRecordPath;  // --record in a network game: the whole game's keys, written by the session
};

// Reads argv into `options` and `game`: long options, "--opt=value" beside
// "--opt value", -h and -V for --help and --version. On Error, `error` holds
// a one-line message.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, PlatformOptions* options, GameOptions* game,
                                   std::string* error);
// What --help prints: every option, then the key table.
const char* UsageText();
// What a bad command line prints on stderr: the error and where help is.
std::string ErrorText(const std::string& error);
// What --version prints: the project's version and the game's own.
std::string VersionText();
