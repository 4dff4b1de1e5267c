// The command line: options for the platform, --help and --version.
#pragma once

#include <string>

#include "platform/platform.h"

enum class CommandLineResult : int { Run, Help, Version, Error };

// Reads argv into `options`. On Error, `error` holds a one-line message.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, PlatformOptions* options,
                                   std::string* error);
const char* UsageText();
