#include "shell/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
const char kUsage[] =
    "usage: dravlens [options]\n"
    "  --data DIR       folder that holds Graph/ (default: beside the program, then the installed data)\n"
    "  --home DIR       folder for settings.dat, savegame.dat and temporary files\n"
    "                   (default: $XDG_DATA_HOME/dravlens or ~/.local/share/dravlens)\n"
    "  --scale N        window scale factor (default: the largest whole factor that fits)\n"
    "  --fullscreen     start in fullscreen\n"
    "  --mute           no audio device (sound runs silently)\n"
    "  --verbose        let the sound libraries report on stderr what they find\n"
    "  --record FILE    write a recording of this session, replayable with --headless --script\n"
    "  --headless       no window, no audio device, virtual clock\n"
    "  --script FILE    (headless) key events and commands by frame\n"
    "  --frames N       (headless) stop after N frames, as if the window closed\n"
    "  --shot N FILE    (headless) write the picture presented at the start of frame N as PNG;\n"
    "                   repeatable\n"
    "  --audio FILE     (headless) mix all sound into FILE as a WAV\n"
    "  --seed N         the random seed, instead of the tick count at start-up\n"
    "  --free-memory N  (headless) report N bytes of free memory to the start-up check\n"
    "  --battle N       skip the splash and menus: build map N with the settings in force\n"
    "                   and open the shop\n"
    "  --help           this text\n"
    "  --version        the version\n";

bool ParseUnsigned(const char* text, unsigned long long maximum, unsigned long long* value) {
  if (!text || !*text) return false;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
  }
  errno = 0;
  unsigned long long parsed = std::strtoull(text, nullptr, 10);
  if (errno != 0 || parsed > maximum) return false;
  *value = parsed;
  return true;
}

struct Reader {
  int argc;
  const char* const* argv;
  int at = 1;
  std::string* error;

  bool Fail(const std::string& message) {
    *error = message;
    return false;
  }
  // The value after option `name`.
  bool Value(const char* name, const char** value) {
    if (at + 1 >= argc) return Fail(std::string(name) + " needs a value");
    *value = argv[++at];
    return true;
  }
  // A folder's value: an empty one would quietly mean the default.
  bool Path(const char* name, const char** value) {
    if (!Value(name, value)) return false;
    if (!**value) return Fail(std::string(name) + " needs a folder, not an empty value");
    return true;
  }
  bool Number(const char* name, unsigned long long maximum, unsigned long long* number) {
    const char* text = nullptr;
    if (!Value(name, &text)) return false;
    if (!ParseUnsigned(text, maximum, number)) return Fail(std::string("bad value for ") + name + ": '" + text + "'");
    return true;
  }
};

// One option; false on an error.
bool ParseOption(Reader& in, PlatformOptions* options, GameOptions* game, CommandLineResult* result) {
  const char* arg = in.argv[in.at];
  const char* text = nullptr;
  unsigned long long number = 0;
  auto is = [arg](const char* name) { return std::strcmp(arg, name) == 0; };
  if (is("--help")) { *result = CommandLineResult::Help; return true; }
  if (is("--version")) { *result = CommandLineResult::Version; return true; }
  if (is("--headless")) { options->headless = true; return true; }
  if (is("--fullscreen")) { options->fullscreen = true; return true; }
  if (is("--mute")) { options->mute = true; return true; }
  if (is("--verbose")) { options->verbose = true; return true; }
  if (is("--data")) { if (!in.Path(arg, &text)) return false; options->dataDir = text; return true; }
  if (is("--home")) { if (!in.Path(arg, &text)) return false; options->homeDir = text; return true; }
  if (is("--record")) { if (!in.Value(arg, &text)) return false; options->recordPath = text; return true; }
  if (is("--script")) { if (!in.Value(arg, &text)) return false; options->scriptPath = text; return true; }
  if (is("--audio")) { if (!in.Value(arg, &text)) return false; options->audioPath = text; return true; }
  if (is("--scale")) {
    if (!in.Number(arg, 64, &number)) return false;
    if (number == 0) return in.Fail("bad value for --scale: '0'");
    options->scale = static_cast<int>(number);
    return true;
  }
  if (is("--frames")) {
    if (!in.Number(arg, 1000000000ULL, &number)) return false;
    options->frames = static_cast<long>(number);
    return true;
  }
  if (is("--seed")) {
    if (!in.Number(arg, 4294967295ULL, &number)) return false;
    options->haveSeed = true;
    options->seed = static_cast<uint32_t>(number);
    return true;
  }
  if (is("--free-memory")) {
    if (!in.Number(arg, ~0ULL, &number)) return false;
    options->haveFreeMemory = true;
    options->freeMemory = number;
    return true;
  }
  if (is("--battle")) {
    if (!in.Number(arg, 0x7FFFFFFF, &number)) return false;
    game->battleMap = static_cast<int32_t>(number);
    return true;
  }
  if (is("--shot")) {
    if (!in.Number(arg, 1000000000ULL, &number)) return false;
    if (!in.Value(arg, &text)) return false;
    options->shots.emplace_back(static_cast<long>(number), text);
    return true;
  }
  return in.Fail(std::string("unknown option '") + arg + "'");
}

// Options that mean something only with or without --headless.
bool CheckCombination(const PlatformOptions& options, std::string* error) {
  const char* headlessOnly = !options.scriptPath.empty() ? "--script"
                             : options.frames >= 0      ? "--frames"
                             : !options.shots.empty()   ? "--shot"
                             : !options.audioPath.empty() ? "--audio"
                             : options.haveFreeMemory   ? "--free-memory"
                                                        : nullptr;
  if (!options.headless && headlessOnly) {
    *error = std::string(headlessOnly) + " needs --headless";
    return false;
  }
  if (options.headless && !options.recordPath.empty()) {
    *error = "--record records a game played in a window; it cannot go with --headless";
    return false;
  }
  return true;
}
}  // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv, PlatformOptions* options, GameOptions* game,
                                   std::string* error) {
  Reader in{argc, argv, 1, error};
  CommandLineResult result = CommandLineResult::Run;
  for (; in.at < argc; ++in.at) {
    if (!ParseOption(in, options, game, &result)) return CommandLineResult::Error;
    if (result != CommandLineResult::Run) return result;
  }
  if (!CheckCombination(*options, error)) return CommandLineResult::Error;
  return CommandLineResult::Run;
}

const char* UsageText() { return kUsage; }
