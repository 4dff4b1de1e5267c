/*
 * Turns argv into settings for the platform and the game, or into a request for the help or
 * version text. ParseCommandLine walks the arguments with one Reader, whose position each option's
 * function moves past the values it takes; ParseOption splits off an "=value", finds the option in
 * kOptions and calls its function, which writes through Target. The first error stops the walk
 * with a message in the caller's string. Rules that involve several options wait until all are
 * read, so the order in which options are given does not matter to them.
 */
#include "shell/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/version.h"

namespace {
// Written by hand beside kOptions, so an option added, renamed or removed there needs the same
// change here. The port 46176 is also spelled out here and must follow kDefaultNetPort.
const char kUsage[] =
    "usage: dravlens [options]\n"
    "  --data DIR       folder that holds Graph/ (default: beside the program, then the installed data)\n"
    "  --home DIR       folder for settings.dat, savegame.dat, temporary files and keys.conf\n"
    "                   (default: $XDG_DATA_HOME/dravlens or ~/.local/share/dravlens, and keys.conf\n"
    "                   in $XDG_CONFIG_HOME/dravlens or ~/.config/dravlens)\n"
    "  --scale N        window scale factor (default: the largest whole factor that fits; a larger\n"
    "                   one is reduced to that)\n"
    "  --fullscreen     start in fullscreen\n"
    "  --no-status      no status line under the picture (the keys of each screen, whose turn)\n"
    "  --mute           no audio device (sound runs silently)\n"
    "  --verbose        let the sound libraries report on stderr what they find\n"
    "  --record FILE    write a recording of this session, replayable with --replay or\n"
    "                   --headless --script\n"
    "                   (in a network game, headless too: the whole game, both players' keys)\n"
    "  --replay FILE    play a recording in the window at its own pace; Space pauses and\n"
    "                   resumes, Right or . steps one frame while paused, 4 and 6 play it 4 and\n"
    "                   16 times as fast, 1 at its pace, Escape or Q leaves; the game's keys do\n"
    "                   nothing meanwhile\n"
    "  --headless       no window, no audio device, virtual clock\n"
    "  --script FILE    (headless) key events and commands by frame\n"
    "  --out DIR        (headless) the folder the script's shot, state and terrain lines write\n"
    "                   into (default: the script's own folder); they name files inside it\n"
    "  --frames N       (headless) stop after N frames, as if the window closed\n"
    "  --shot N FILE    (headless) write the picture presented at the start of frame N as PNG;\n"
    "                   repeatable\n"
    "  --audio FILE     (headless) mix all sound into FILE as a WAV\n"
    "  --seed N         the random seed, instead of the tick count at start-up\n"
    "  --free-memory N  (headless) report N bytes of free memory to the start-up check\n"
    "  --battle N       skip the splash and menus: build map N (counted from 1, as the map\n"
    "                   selection counts) with the settings in force and open the shop\n"
    "  --host [[ADDRESS:]PORT]  open a network game for one other player on UDP port PORT\n"
    "                   (default 46176) of every address, or of ADDRESS alone, and wait\n"
    "                   for them to join\n"
    "  --join HOST[:PORT]  join the network game HOST opened (default port 46176)\n"
    "  --watch HOST[:PORT] watch that game (up to 8 may watch, from its start)\n"
    "  -h, --help       this text\n"
    "  -V, --version    the version\n"
    "An option's value may also follow it after '=' (--scale=3).\n"
    "\n"
    "Keys (keys.conf changes them):\n"
    "  game key                              keyboard              gamepad\n"
    "  Up, Down, Left, Right                 arrow keys (W S A D)  d-pad, left stick\n"
    "  Start (choose, fire, hold to charge)  Enter, Space          A (south)\n"
    "  A (back, previous tab)                F1, Z, Backspace      B (east), left shoulder\n"
    "  B (done, next tab)                    F2, X, Tab            Y (north), right shoulder\n"
    "  C (pause)                             Escape, P             Start, Back\n"
    "  F11 or Alt+Enter toggles fullscreen; F12 writes a screenshot into the user folder.\n";

// Accepts plain decimal digits from 0 up to and including `maximum`. `value` may be null when the
// caller only wants to know whether the text is a number, and it is left untouched on failure.
bool ParseUnsigned(const char* text, unsigned long long maximum, unsigned long long* value) {
  if (!text || !*text) return false;
  // The digits are checked first because strtoull itself would skip leading spaces and accept a
  // sign, turning "-1" into a huge positive number.
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
  }
  // strtoull reports overflow only through errno and never clears it, so an old error would
  // otherwise reject a good number. The errno test matters most when `maximum` is the largest
  // value of the type, which no parsed number can exceed.
  errno = 0;
  unsigned long long parsed = std::strtoull(text, nullptr, 10);
  if (errno != 0 || parsed > maximum) return false;
  if (value) *value = parsed;
  return true;
}

// The position in argv and the state of the option being read. ParseOption sets the name and the
// inline value before each option; the option's function then pulls as many values as it needs.
struct Reader {
  int argc;
  const char* const* argv;
  // Index of the last argument consumed, starting past the program's name. Value moves it forward,
  // and the loop in ParseCommandLine then steps over it.
  int at = 1;
  std::string* error;
  std::string name;         // the option being read, without its "=value"
  std::string inlineValue;  // what followed '=' in "--opt=value"
  bool haveInline = false;

  // Returns false so that a reader can record the message and give up in one return statement.
  bool Fail(const std::string& message) {
    *error = message;
    return false;
  }
  // The option's first value: after its '=', else the next argument.
  bool Value(const char** value) {
    // The inline value is handed out once: clearing the flag makes a second call take the next
    // argument, which is how "--shot=3 a.png" gets both its values. The pointer stays good only
    // until ParseOption reads the next option, so callers copy the text.
    if (haveInline) {
      haveInline = false;
      *value = inlineValue.c_str();
      return true;
    }
    // The next argument is taken whatever it looks like, even if it starts with "--".
    if (at + 1 >= argc) return Fail(name + " needs a value");
    *value = argv[++at];
    return true;
  }
  // A folder's value: an empty one would quietly mean the default.
  bool Path(const char** value) {
    if (!Value(value)) return false;
    // This catches both "--data=" and an empty argument after "--data".
    if (!**value) return Fail(name + " needs a folder, not an empty value");
    return true;
  }
  // The range is 0 to `maximum` inclusive; a reader for which 0 makes no sense has to refuse it
  // itself.
  bool Number(unsigned long long maximum, unsigned long long* number) {
    const char* text = nullptr;
    if (!Value(&text)) return false;
    if (!ParseUnsigned(text, maximum, number)) return Fail("bad value for " + name + ": '" + text + "'");
    return true;
  }
};

// What one option does to what the command line asks; false on an error.
struct Target {
  // The three pointers belong to the caller of ParseCommandLine. `result` starts as Run, and any
  // other value ends the parsing after the current option.
  PlatformOptions* options;
  GameOptions* game;
  CommandLineResult* result;
};
using OptionReader = bool (*)(Reader& in, const Target& to);

bool ReadHelp(Reader&, const Target& to) { *to.result = CommandLineResult::Help; return true; }
bool ReadVersion(Reader&, const Target& to) { *to.result = CommandLineResult::Version; return true; }
bool ReadHeadless(Reader&, const Target& to) { to.options->headless = true; return true; }
bool ReadFullscreen(Reader&, const Target& to) { to.options->fullscreen = true; return true; }
bool ReadNoStatus(Reader&, const Target& to) { to.options->statusStrip = false; return true; }
bool ReadMute(Reader&, const Target& to) { to.options->mute = true; return true; }
bool ReadVerbose(Reader&, const Target& to) { to.options->verbose = true; return true; }

// `folder` selects the check for an empty value. A file option accepts one, and its path then
// stays empty, which CheckCombination treats as the option not being given. A repeated option
// replaces the earlier text.
bool ReadText(Reader& in, std::string* into, bool folder) {
  const char* text = nullptr;
  if (!(folder ? in.Path(&text) : in.Value(&text))) return false;
  *into = text;
  return true;
}
bool ReadData(Reader& in, const Target& to) { return ReadText(in, &to.options->dataDir, true); }
bool ReadHome(Reader& in, const Target& to) { return ReadText(in, &to.options->homeDir, true); }
bool ReadRecord(Reader& in, const Target& to) { return ReadText(in, &to.options->recordPath, false); }
bool ReadScript(Reader& in, const Target& to) { return ReadText(in, &to.options->scriptPath, false); }
bool ReadReplay(Reader& in, const Target& to) { return ReadText(in, &to.options->replayPath, false); }
bool ReadOut(Reader& in, const Target& to) { return ReadText(in, &to.options->outDir, true); }
bool ReadAudio(Reader& in, const Target& to) { return ReadText(in, &to.options->audioPath, false); }

bool ReadScale(Reader& in, const Target& to) {
  unsigned long long number = 0;
  if (!in.Number(64, &number)) return false;
  // Number has no lower limit, so 0 is refused here and the accepted factors are 1 to 64.
  if (number == 0) return in.Fail("bad value for --scale: '0'");
  to.options->scale = static_cast<int>(number);
  return true;
}
bool ReadFrames(Reader& in, const Target& to) {
  unsigned long long number = 0;
  // The limit of a thousand million still fits a 32-bit long, so the cast below loses nothing. 0
  // is a valid count and still counts as given, because CheckCombination tests for frames >= 0.
  if (!in.Number(1000000000ULL, &number)) return false;
  to.options->frames = static_cast<long>(number);
  return true;
}
bool ReadSeed(Reader& in, const Target& to) {
  unsigned long long number = 0;
  // The limit is the largest 32-bit unsigned value, so the cast below keeps the whole number.
  if (!in.Number(4294967295ULL, &number)) return false;
  // A flag of its own is needed because every seed, 0 included, is a valid one.
  to.options->haveSeed = true;
  to.options->seed = static_cast<uint32_t>(number);
  return true;
}
bool ReadFreeMemory(Reader& in, const Target& to) {
  unsigned long long number = 0;
  // Any 64-bit count is accepted, so again only the flag tells a given 0 from no option at all.
  if (!in.Number(~0ULL, &number)) return false;
  to.options->haveFreeMemory = true;
  to.options->freeMemory = number;
  return true;
}
// Maps are counted from 1, as the map selection's title counts them.
bool ReadBattle(Reader& in, const Target& to) {
  unsigned long long number = 0;
  // The limit is the largest int32_t. How many maps really exist is not known yet; OpenShopOnMap
  // compares the number with the library after start-up.
  if (!in.Number(0x7FFFFFFF, &number)) return false;
  if (number == 0) return in.Fail("bad value for --battle: '0' (maps count from 1)");
  // "--battle 1" stores 0. Without the refusal of 0 above, "--battle 0" would store -1, which
  // means that no map was asked for.
  to.game->battleMap = static_cast<int32_t>(number - 1);
  return true;
}
// --shot N FILE (or --shot=N FILE): the file is always the next argument.
bool ReadShot(Reader& in, const Target& to) {
  unsigned long long number = 0;
  const char* text = nullptr;
  // The number must be pulled before the file, since each call takes the next value in line.
  if (!in.Number(1000000000ULL, &number) || !in.Value(&text)) return false;
  // Each --shot adds an entry, where the other options overwrite what an earlier use stored.
  to.options->shots.emplace_back(static_cast<long>(number), text);
  return true;
}

// Port 0 is refused along with anything above 65535, and `port` changes only on success. The
// option's name is passed in for the message.
bool ReadPort(const char* text, const std::string& option, Reader& in, uint16_t* port) {
  unsigned long long number = 0;
  if (!ParseUnsigned(text, 65535, &number) || number == 0) {
    return in.Fail("bad port for " + option + ": '" + text + "'");
  }
  *port = static_cast<uint16_t>(number);
  return true;
}
// PORT, or ADDRESS:PORT for the one address of the machine to take it on.
bool ReadHostValue(const std::string& value, Reader& in, GameOptions* game) {
  // The last colon separates the two parts: "box:5000" gives the host "box" and the port text from
  // offset 4. Without a colon the whole value is the port and netHost is left as it was; ":5000"
  // makes netHost empty, which means every address.
  const size_t colon = value.rfind(':');
  if (colon != std::string::npos) game->netHost = value.substr(0, colon);
  return ReadPort(value.c_str() + (colon == std::string::npos ? 0 : colon + 1), in.name, in, &game->netPort);
}
// --host, or --host [ADDRESS:]PORT when that follows (a word ending in digits).
bool ReadHost(Reader& in, const Target& to) {
  // The role is set before looking for a value, because --host alone is complete and keeps the
  // default port.
  to.game->netRole = NetRole::Host;
  // A value after '=' clearly belongs to this option, so "--host=abc" is an error, while in
  // "--host abc" the word is left to be read as the next option.
  if (in.haveInline) return ReadHostValue(in.inlineValue, in, to.game);
  if (in.at + 1 >= in.argc) return true;
  const std::string next = in.argv[in.at + 1];
  const size_t colon = next.rfind(':');
  // The test allows any 64-bit number rather than stopping at 65535. "--host 70000" is therefore
  // taken as a port and refused with a message about the port, instead of being reported as an
  // unknown option.
  if (!ParseUnsigned(next.c_str() + (colon == std::string::npos ? 0 : colon + 1), ~0ULL, nullptr)) return true;
  // The argument was only looked at until now; this step consumes it so that the main loop does
  // not read it again.
  ++in.at;
  return ReadHostValue(next, in, to.game);
}
// --join or --watch, HOST or HOST:PORT.
bool ReadJoinAs(Reader& in, const Target& to, NetRole role) {
  const char* text = nullptr;
  if (!in.Value(&text)) return false;
  std::string host = text;
  const size_t colon = host.rfind(':');
  if (colon != std::string::npos) {
    // The port is read while it is still part of the string; the resize below cuts it off together
    // with the colon, so "box:5000" becomes "box".
    if (!ReadPort(host.c_str() + colon + 1, in.name, in, &to.game->netPort)) return false;
    host.resize(colon);
  }
  // This catches an empty value as well as one like ":5000", where nothing is left once the port
  // is cut off.
  if (host.empty()) return in.Fail(in.name + " needs a host: " + in.name + " HOST[:PORT]");
  to.game->netRole = role;
  to.game->netHost = host;
  return true;
}

bool ReadJoin(Reader& in, const Target& to) { return ReadJoinAs(in, to, NetRole::Join); }
bool ReadWatch(Reader& in, const Target& to) { return ReadJoinAs(in, to, NetRole::Watch); }

// One row of the option table. A row without a short name holds nullptr, which FindOption checks
// before comparing.
struct OptionEntry {
  const char* name;
  const char* shortName;  // nullptr: none
  // Decides only whether "=value" is allowed. Whether a value must be there is up to the `read`
  // function, which is why --host is true here although its value is optional.
  bool takesValue;
  OptionReader read;
};
const OptionEntry kOptions[] = {
    {"--help", "-h", false, ReadHelp},         {"--version", "-V", false, ReadVersion},
    {"--headless", nullptr, false, ReadHeadless}, {"--fullscreen", nullptr, false, ReadFullscreen},
    {"--mute", nullptr, false, ReadMute},      {"--verbose", nullptr, false, ReadVerbose},
    {"--no-status", nullptr, false, ReadNoStatus},
    {"--data", nullptr, true, ReadData},       {"--home", nullptr, true, ReadHome},
    {"--record", nullptr, true, ReadRecord},   {"--script", nullptr, true, ReadScript},
    {"--out", nullptr, true, ReadOut},        {"--replay", nullptr, true, ReadReplay},
    {"--audio", nullptr, true, ReadAudio},     {"--scale", nullptr, true, ReadScale},
    {"--frames", nullptr, true, ReadFrames},   {"--seed", nullptr, true, ReadSeed},
    {"--free-memory", nullptr, true, ReadFreeMemory}, {"--battle", nullptr, true, ReadBattle},
    {"--shot", nullptr, true, ReadShot},
    {"--host", nullptr, true, ReadHost},       {"--join", nullptr, true, ReadJoin},
    {"--watch", nullptr, true, ReadWatch},
};

// Only a full name matches, so a shortened option such as "--head" is unknown. The returned
// pointer refers to the static table.
const OptionEntry* FindOption(const std::string& name) {
  for (const OptionEntry& entry : kOptions) {
    if (name == entry.name || (entry.shortName && name == entry.shortName)) return &entry;
  }
  return nullptr;
}

// One option; false on an error. "--opt=value" gives the option its value
// in the same argument.
bool ParseOption(Reader& in, const Target& to) {
  const std::string arg = in.argv[in.at];
  const size_t equals = arg.find('=');
  // Only words starting with "--" are split, and at their first '='. "--scale=3" has it at index 7
  // and gives "--scale" and "3"; "--out=a=b" gives the value "a=b"; "-h=x" stays whole and is not
  // found.
  const bool split = arg.rfind("--", 0) == 0 && equals != std::string::npos;
  in.name = split ? arg.substr(0, equals) : arg;
  in.inlineValue = split ? arg.substr(equals + 1) : std::string();
  in.haveInline = split;
  const OptionEntry* entry = FindOption(in.name);
  if (!entry) return in.Fail("unknown option '" + in.name + "'");
  // Without this check the value in "--mute=1" would be dropped silently, since ReadMute never
  // asks for one.
  if (split && !entry->takesValue) return in.Fail(in.name + " takes no value");
  return entry->read(in, to);
}

// Options that mean something only with or without --headless.
bool CheckCombination(const PlatformOptions& options, const GameOptions& game, std::string* error) {
  // Picks the first headless-only option that was given, in this fixed order, so the message names
  // just one even when several are present.
  const char* headlessOnly = !options.scriptPath.empty() ? "--script"
                             : !options.outDir.empty()  ? "--out"
                             : options.frames >= 0      ? "--frames"
                             : !options.shots.empty()   ? "--shot"
                             : !options.audioPath.empty() ? "--audio"
                             : options.haveFreeMemory   ? "--free-memory"
                                                        : nullptr;
  if (!options.headless && headlessOnly) {
    *error = std::string(headlessOnly) + " needs --headless";
    return false;
  }
  // battleMap is -1 unless --battle was given, so >= 0 also covers map 1, which is stored as 0.
  if ((game.netRole == NetRole::Join || game.netRole == NetRole::Watch) && game.battleMap >= 0) {
    *error = "--battle is the host's to choose; a guest plays the host's game";
    return false;
  }
  if (!options.replayPath.empty() && (options.headless || !options.recordPath.empty() ||
                                      game.netRole != NetRole::None || game.battleMap >= 0)) {
    *error = "--replay plays a recording in a window, alone (--headless --script replays it without one)";
    return false;
  }
  // A network game is exempt: its recording is written by the session, which needs no window.
  if (options.headless && !options.recordPath.empty() && game.netRole == NetRole::None) {
    *error = "--record records a game played in a window; it cannot go with --headless";
    return false;
  }
  return true;
}
}  // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv, PlatformOptions* options, GameOptions* game,
                                   std::string* error) {
  Reader in{argc, argv, 1, error, {}, {}, false};
  CommandLineResult result = CommandLineResult::Run;
  const Target to{options, game, &result};
  for (; in.at < argc; ++in.at) {
    if (!ParseOption(in, to)) return CommandLineResult::Error;
    // Checked after each option, so --help or --version wins over mistakes later on the line and
    // skips the combination rules, while a mistake before it is still reported.
    if (result != CommandLineResult::Run) return result;
  }
  // This must come before the record path is moved to the game below, because the rules for
  // --replay and --headless look at recordPath.
  if (!CheckCombination(*options, *game, error)) return CommandLineResult::Error;
  // A network game's recording holds both players' keys as the game got
  // them: the session writes it, not the window.
  if (game->netRole != NetRole::None) game->netRecordPath.swap(options->recordPath);
  return CommandLineResult::Run;
}

const char* UsageText() { return kUsage; }

std::string ErrorText(const std::string& error) { return "dravlens: " + error + "\nTry 'dravlens --help'.\n"; }

std::string VersionText() { return VersionLine("dravlens") + " (the game " + kGameVersion + ")\n"; }
