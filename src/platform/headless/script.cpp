/*
 * Turns a script's text into a list of commands ordered by frame, plus the seed, settings and
 * saved game the run starts with. Lines go one at a time through a Parser, which splits them into
 * words, chooses by the first word and, after a frame number, by the verb. The last frame and the
 * line number carry over from line to line. The first bad line ends the parse, and the caller's
 * script is written just once, after the last line has passed. Saved games can also be written
 * back as the line the parser reads.
 */
#include "platform/headless/script.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "platform/echo.h"

namespace {
// Frame numbers, lengths and seeds: plain decimal, no sign, no junk. In 64
// bits: a seed goes up to 2^32 - 1, and `long` has 32 bits on some machines
// (WebAssembly).
bool ParseNumber(const std::string& word, int64_t maximum, int64_t* value) {
  // At most 12 digits, leading zeros included, so the value fits a long long before it is compared
  // with the maximum.
  if (word.empty() || word.size() > 12) return false;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  errno = 0;
  const long long parsed = std::strtoll(word.c_str(), nullptr, 10);
  if (errno != 0 || parsed > maximum) return false;
  *value = parsed;
  return true;
}

std::vector<std::string> Words(const std::string& line) {
  // Without a '#', find gives npos and substr takes the whole line.
  std::string text = line.substr(0, line.find('#'));
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Leaves room in a 32-bit long for the two frames a tap adds to its key-up.
constexpr int64_t kMaxFrame = 1000000000;
constexpr int64_t kMaxMillis = 60000;

struct Parser {
  const std::vector<std::string>* screenNames = nullptr;  // what `expect` may name
  Script result;
  // The frame of the latest framed line: later frames may not be lower, and a bare `ms` uses it. A
  // tap's later key-up does not move it.
  long lastFrame = 0;
  int lineNumber = 0;
  std::string error;

  // Gives false so that a caller can return it directly; the text gets the number of the line
  // being parsed.
  bool Fail(const std::string& message) {
    error = "line " + std::to_string(lineNumber) + ": " + message;
    return false;
  }

  void Add(long frame, ScriptAction action, GameKey key = GameKey::Up, std::string text = {}, long value = 0) {
    ScriptCommand command;
    command.frame = frame;
    command.action = action;
    command.key = key;
    command.text = std::move(text);
    command.value = value;
    command.line = lineNumber;
    result.commands.push_back(std::move(command));
  }

  bool ParseSettings(const std::vector<std::string>& words) {
    // The word "settings" itself is counted too, hence the + 1.
    if (words.size() != kScriptSettingsCount + 1) return Fail("settings takes eleven numbers");
    for (int i = 0; i < kScriptSettingsCount; ++i) {
      const std::string& word = words[i + 1];
      // The sign is taken off here because ParseNumber accepts digits alone; "--5" still fails, as
      // "-5" is left over.
      const bool negative = !word.empty() && word[0] == '-';
      int64_t value = 0;
      // The magnitude may reach 2147483648 for a negative number but one less for a positive one,
      // the range of int32_t.
      if (!ParseNumber(negative ? word.substr(1) : word, INT64_C(2147483648), &value) ||
          (!negative && value > INT64_C(2147483647))) {
        return Fail("bad setting '" + Echo(word) + "'");
      }
      // Negated while still 64 bits wide, so that -2147483648 comes out without overflow.
      result.settings[i] = static_cast<int32_t>(negative ? -value : value);
    }
    result.haveSettings = true;
    return true;
  }

  // Two hex digits a byte; the bytes go to the game's own loader, which
  // judges them as it judges a file.
  bool ParseSave(const std::vector<std::string>& words) {
    // haveSave is set by both words, so a `save` after a `nosave` is refused as well, and the
    // other way round.
    if (result.haveSave) return Fail("the saved game is given twice");
    if (words[0] == "nosave") {
      if (words.size() != 1) return Fail("nosave takes nothing more");
      result.haveSave = true;
      return true;
    }
    if (words.size() > 2) return Fail("save takes one run of hex digits");
    // A bare `save` leaves hex empty, which passes the checks below and gives a saved game that
    // exists with no bytes.
    const std::string hex = words.size() == 2 ? words[1] : std::string();
    if (hex.size() % 2 != 0 || hex.size() > 2 * kScriptSaveMaxBytes) return Fail("save: not whole bytes, or too many");
    std::vector<uint8_t> bytes(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); ++i) {
      const char c = hex[i];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return Fail("save: '" + Echo(std::string(1, c)) + "' is no lower-case hex digit");
      // The first digit of a pair ends up in the high half: "a7" makes the byte 10, then 10 * 16 +
      // 7 = 167.
      bytes[i / 2] = static_cast<uint8_t>(bytes[i / 2] << 4 | digit);
    }
    result.haveSave = result.saveExists = true;
    result.save = std::move(bytes);
    return true;
  }

  // `at` is where the word "ms" stands: 0 on a bare line, 1 after a frame number. The length must
  // be the one word after it.
  bool ParseMs(long frame, const std::vector<std::string>& words, size_t at) {
    int64_t millis = 0;
    if (words.size() != at + 2) return Fail("ms takes one length in milliseconds");
    if (!ParseNumber(words[at + 1], kMaxMillis, &millis)) return Fail("bad frame length '" + Echo(words[at + 1]) + "'");
    Add(frame, ScriptAction::Ms, GameKey::Up, {}, static_cast<long>(millis));
    return true;
  }

  bool ParseFramed(long frame, const std::vector<std::string>& words) {
    const std::string& verb = words[1];
    if (verb == "ms") return ParseMs(frame, words, 1);
    for (const auto& [bare, action] : {std::pair{"quit", ScriptAction::Quit}, std::pair{"help", ScriptAction::Help}}) {
      if (verb != bare) continue;
      if (words.size() != 2) return Fail(verb + " takes nothing more");
      Add(frame, action);
      return true;
    }
    // The verbs left all take exactly one argument, so words[2] exists from here on.
    if (words.size() != 3) return Fail("'" + Echo(verb) + "' takes one argument");
    const std::string& argument = words[2];
    struct FileVerb {
      const char* verb;
      ScriptAction action;
    };
    for (const FileVerb& v : {FileVerb{"shot", ScriptAction::Shot}, FileVerb{"state", ScriptAction::State},
                              FileVerb{"terrain", ScriptAction::Terrain}}) {
      if (verb != v.verb) continue;
      Add(frame, v.action, GameKey::Up, argument);
      return true;
    }
    if (verb == "expect") {
      // Checked while parsing, so a misspelt screen stops the script before it runs instead of
      // failing at its frame.
      if (std::find(screenNames->begin(), screenNames->end(), argument) == screenNames->end()) {
        return Fail("unknown screen '" + Echo(argument) + "'");
      }
      Add(frame, ScriptAction::Expect, GameKey::Up, argument);
      return true;
    }
    GameKey key;
    bool isKeyVerb = verb == "down" || verb == "up" || verb == "tap" || verb == "repeat";
    if (!isKeyVerb) return Fail("unknown command '" + Echo(verb) + "'");
    if (!GameKeyFromName(argument.c_str(), &key)) return Fail("unknown key '" + Echo(argument) + "'");
    if (verb == "down") Add(frame, ScriptAction::Down, key);
    if (verb == "up") Add(frame, ScriptAction::Up, key);
    if (verb == "repeat") Add(frame, ScriptAction::Repeat, key);
    if (verb == "tap") {
      Add(frame, ScriptAction::Down, key);
      // "10 tap A" presses at frame 10 and releases at 12. A following line may still be at frame
      // 11, which puts the list out of order until ParseScript sorts it.
      Add(frame + 2, ScriptAction::Up, key);
    }
    return true;
  }

  bool ParseLine(const std::string& line) {
    // A name would end at it unseen ("START\0junk" read as START).
    if (line.find('\0') != std::string::npos) return Fail("a NUL byte in the line");
    std::vector<std::string> words = Words(line);
    // Blank lines and lines with just a comment are good and add nothing.
    if (words.empty()) return true;
    if (words[0] == "seed") {
      int64_t seed = 0;
      // A later `seed` line replaces an earlier one, unlike a second `save`.
      if (words.size() != 2 || !ParseNumber(words[1], INT64_C(4294967295), &seed)) return Fail("seed takes one number");
      result.haveSeed = true;
      result.seed = static_cast<uint32_t>(seed);
      return true;
    }
    if (words[0] == "settings") return ParseSettings(words);
    if (words[0] == "save" || words[0] == "nosave") return ParseSave(words);
    if (words[0] == "ms") return ParseMs(lastFrame, words, 0);
    int64_t frame = 0;
    if (!ParseNumber(words[0], kMaxFrame, &frame)) return Fail("expected a frame number, not '" + Echo(words[0]) + "'");
    // An equal frame is fine: several commands may share one, and they keep their script order.
    if (frame < lastFrame) return Fail("frame " + words[0] + " goes backwards");
    if (words.size() < 2) return Fail("a command must follow the frame number");
    lastFrame = static_cast<long>(frame);  // at most kMaxFrame
    return ParseFramed(lastFrame, words);
  }
};
}  // namespace

// Writes what ParseSave reads: lower-case digits, high half first, so 0xa7 becomes "a7". An
// existing but empty save is a bare "save", distinct from "nosave". `bytes` is not touched when
// size is 0.
std::string ScriptSaveLine(bool exists, const uint8_t* bytes, size_t size) {
  if (!exists) return "nosave\n";
  static const char kDigits[] = "0123456789abcdef";
  std::string line = size ? "save " : "save";
  line.reserve(line.size() + 2 * size + 1);
  for (size_t i = 0; i < size; ++i) {
    line += kDigits[bytes[i] >> 4];
    line += kDigits[bytes[i] & 15];
  }
  return line + "\n";
}

int ParseScript(const std::string& text, const std::vector<std::string>& screenNames, Script* script,
                std::string* error) {
  Parser parser;
  parser.screenNames = &screenNames;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Counted before parsing, blank lines too, so that messages match the line numbers an editor
    // shows.
    ++parser.lineNumber;
    if (!parser.ParseLine(line)) {
      // Returns before `script` is touched, so the caller keeps what it had.
      if (error) *error = parser.error;
      return 0;
    }
  }
  // A tap's key-up lands two frames on; keep everything else in script order.
  std::stable_sort(parser.result.commands.begin(), parser.result.commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
  *script = std::move(parser.result);
  return 1;
}
