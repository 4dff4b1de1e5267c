/*
 * Reads the file that binds keyboard keys and gamepad buttons to the game's keys and the help key,
 * and holds the bindings in use. Parsing starts from the defaults and lets each good line replace
 * one key's inputs; bad lines are collected as problems and skipped. Loading reports those
 * problems and any shared inputs on stderr, then stores the result. When the file cannot be
 * opened, the defaults are written out and used. Each store raises a change count, so other code
 * can notice that the bindings were set again.
 */
#include "platform/key_config.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "platform/backend.h"
#include "platform/echo.h"

namespace {
// The defaults, one string a key in GameKey's order, as the file writes them.
const char* const kDefaultInputs[kGameKeyCount] = {
    "Up, W, pad:dpup",                         // UP
    "Down, S, pad:dpdown",                     // DOWN
    "Left, A, pad:dpleft",                     // LEFT
    "Right, D, pad:dpright",                   // RIGHT
    "F1, Z, Backspace, pad:b, pad:leftshoulder",   // A
    "F2, X, Tab, pad:y, pad:rightshoulder",        // B
    "Escape, P, pad:start, pad:back",               // C
    "Return, Keypad Enter, Space, pad:a",           // START
};
const char kDefaultHelpInputs[] = "H";

const char kHeader[] =
    "# Dravlens keys: which keyboard keys and gamepad buttons stand for the game's eight keys\n"
    "# and for HELP, the port's key that shows how to play (no game key: the game waits meanwhile).\n"
    "# One line a key (UP DOWN LEFT RIGHT A B C START HELP): KEY = input, input, ...\n"
    "# Keyboard keys by their SDL names (Up, W, Return, Space, F1, Backspace, Escape, Keypad 8, ...),\n"
    "# gamepad buttons as pad:NAME (pad:a pad:b pad:x pad:y pad:back pad:start pad:leftshoulder\n"
    "# pad:rightshoulder pad:dpup pad:dpdown pad:dpleft pad:dpright pad:leftstick pad:rightstick).\n"
    "# The left stick always steers; F11 (fullscreen) and F12 (screenshot) cannot be taken.\n"
    "# A line left out keeps the key's defaults; delete the file to have them all back. An input\n"
    "# given to a game key and to HELP works as the game key.\n"
    "#   A: back, previous tab   B: done, next tab   C: pause   START: choose, fire\n";

// Narrows a half-open range from both ends; for text that is all blanks the ends meet and the
// result is empty.
std::string Trim(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed: toupper is undefined for negative values other than EOF,
  // and a char above 127 may be negative.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The comma-separated inputs of a line's right side, trimmed; an empty one
// (",," or a trailing comma) is kept empty so that it is reported.
std::vector<std::string> SplitInputs(const std::string& list) {
  std::vector<std::string> inputs;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) inputs.push_back(Trim(item));
  // getline yields the empty piece in "W,,S" but not the one after a final comma, so "W," needs it
  // added here.
  if (!list.empty() && list.back() == ',') inputs.push_back({});
  return inputs;
}

// A line's key: a game key, or (-1) the help key.
constexpr int kHelpLine = -1;

// One line's key and inputs; empty when the line is good, else what is wrong.
std::string ReadLine(const std::string& line, KeyNameCheck check, int* key, std::vector<std::string>* inputs) {
  // Splits at the first '=', so a later one belongs to the inputs.
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return "expected KEY = input, input, ...";
  // Key names match whatever their case, as they are raised here before the lookup.
  const std::string name = Upper(Trim(line.substr(0, equals)));
  GameKey gameKey = GameKey::Up;
  if (name == kHelpKeyName) {
    *key = kHelpLine;
  } else if (GameKeyFromName(name.c_str(), &gameKey)) {
    *key = static_cast<int>(gameKey);
  } else {
    return "'" + Echo(Trim(line.substr(0, equals))) + "' is not a game key (UP DOWN LEFT RIGHT A B C START) nor HELP";
  }
  *inputs = SplitInputs(Trim(line.substr(equals + 1)));
  // SplitInputs gives an empty list just for an empty right side; a lone comma gives empty inputs,
  // caught below.
  if (inputs->empty()) return name + " names no input";
  for (const std::string& input : *inputs) {
    if (input.empty()) return name + " has an empty input between commas";
    // No key's name is that long or holds a control byte; the check would echo it whole.
    if (Echo(input) != input) return "'" + Echo(input) + "' names no key or button";
    // The first fault decides the message, and one bad input refuses the whole line, good inputs
    // included.
    if (std::string why = check(input); !why.empty()) return why;
  }
  return {};
}
}  // namespace

KeyBindings DefaultKeyBindings() {
  KeyBindings bindings;
  for (int key = 0; key < kGameKeyCount; ++key) bindings.names[key] = SplitInputs(kDefaultInputs[key]);
  bindings.help = SplitInputs(kDefaultHelpInputs);
  return bindings;
}

// A good line replaces its key's whole list and adds nothing to the defaults: "A = Q" leaves A
// with Q alone. If a key has two good lines, the later one wins. `problems` may be null when
// nobody wants the messages.
KeyBindings ParseKeyConfig(const std::string& text, KeyNameCheck check, std::vector<KeyConfigProblem>* problems) {
  KeyBindings bindings = DefaultKeyBindings();
  std::stringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    // A NUL would end a name unseen ("K\0junk" taken as K).
    const bool nul = raw.find('\0') != std::string::npos;
    const std::string line = Trim(raw.substr(0, raw.find('#')));
    // A line with a NUL goes on even when nothing is left of it, so that it is reported and not
    // passed over as blank.
    if (line.empty() && !nul) continue;
    int key = 0;
    std::vector<std::string> inputs;
    const std::string why = nul ? "a NUL byte in the line" : ReadLine(line, check, &key, &inputs);
    if (!why.empty()) {
      if (problems) problems->push_back({number, why});
      // The key keeps what it had: its defaults, or the inputs of an earlier good line.
      continue;
    }
    (key == kHelpLine ? bindings.help : bindings.names[key]) = inputs;
  }
  return bindings;
}

namespace {
// Key names are read whatever their case ("space" is Space).
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whether one of the first `count` of `names` is `lowerName`.
bool Among(const std::vector<std::string>& names, size_t count, const std::string& lowerName) {
  // A `count` below the size limits the search to the names before a given index; the size itself
  // searches them all.
  for (size_t i = 0; i < count && i < names.size(); ++i) {
    if (Lower(names[i]) == lowerName) return true;
  }
  return false;
}

// Each input said once, at its first game key, with the keys after it.
std::string SharedFrom(const KeyBindings& bindings, int key, size_t index) {
  // With Z under both A and B, the call for A gives "'Z' stands for A and B; it works as A", and
  // the call for B gives nothing, as A comes before it.
  const std::string& name = bindings.names[key][index];
  const std::string lower = Lower(name);
  // A repeat within the same key's list was already handled at its first place.
  if (Among(bindings.names[key], index, lower)) return {};
  for (int before = 0; before < key; ++before) {
    if (Among(bindings.names[before], bindings.names[before].size(), lower)) return {};
  }
  std::string others;
  for (int after = key + 1; after < kGameKeyCount; ++after) {
    if (Among(bindings.names[after], bindings.names[after].size(), lower)) {
      others += std::string(" and ") + GameKeyName(static_cast<GameKey>(after));
    }
  }
  // The help key never takes a game key's input: the game key keeps it.
  if (Among(bindings.help, bindings.help.size(), lower)) others += std::string(" and ") + kHelpKeyName;
  // An input that stands for one key alone needs no message.
  if (others.empty()) return {};
  const std::string first = GameKeyName(static_cast<GameKey>(key));
  return "'" + name + "' stands for " + first + others + "; it works as " + first;
}
}  // namespace

std::vector<std::string> SharedInputs(const KeyBindings& bindings) {
  std::vector<std::string> shared;
  for (int key = 0; key < kGameKeyCount; ++key) {
    for (size_t i = 0; i < bindings.names[key].size(); ++i) {
      if (std::string message = SharedFrom(bindings, key, i); !message.empty()) shared.push_back(message);
    }
  }
  return shared;
}

// Writes the format ParseKeyConfig reads: the header's lines start with '#' and are skipped there,
// then comes a line per key in GameKey's order, with HELP last.
std::string KeyConfigText(const KeyBindings& bindings) {
  std::string text = kHeader;
  for (int key = 0; key < kGameKeyCount; ++key) {
    std::string line = std::string(GameKeyName(static_cast<GameKey>(key))) + " =";
    for (size_t i = 0; i < bindings.names[key].size(); ++i) line += (i ? ", " : " ") + bindings.names[key][i];
    text += line + "\n";
  }
  std::string help = std::string(kHelpKeyName) + " =";
  for (size_t i = 0; i < bindings.help.size(); ++i) help += (i ? ", " : " ") + bindings.help[i];
  return text + help + "\n";
}

namespace {
// The whole file; false when it cannot be opened (missing, most likely).
bool ReadText(const std::string& path, std::string* text) {
  PlatformFile* file = PlatformOpenRead(path.c_str());
  if (!file) return false;
  char buffer[4096];
  // Appends by count, not as a C string, so NUL bytes survive and ParseKeyConfig can report them.
  // A read of 0 ends the loop.
  for (size_t got; (got = PlatformRead(file, buffer, sizeof buffer)) > 0;) text->append(buffer, got);
  PlatformClose(file);
  return true;
}

void WriteDefaults(const std::string& path) {
  const std::string text = KeyConfigText(DefaultKeyBindings());
  PlatformFile* file = PlatformCreateReplacing(path.c_str());
  const bool ok = file && PlatformWrite(file, text.data(), text.size()) == text.size();
  // The close comes before the test of ok, so an opened file is closed even after a short write. A
  // failed open, write or close gives the one message, and the caller goes on with the defaults.
  if (!(file && PlatformClose(file) && ok)) std::fprintf(stderr, "dravlens: cannot write %s\n", path.c_str());
}
}  // namespace

namespace {
KeyBindings& BindingsInUse() {
  // Built at the first call, so code that runs before main can ask for bindings without depending
  // on the order in which globals are set up.
  static KeyBindings bindings = DefaultKeyBindings();
  return bindings;
}

uint32_t BindingChanges = 0;

// The one place that changes the bindings in use, so the count cannot miss a change. It rises even
// when the new bindings equal the old.
const KeyBindings& Use(const KeyBindings& bindings) {
  ++BindingChanges;
  return BindingsInUse() = bindings;
}
}  // namespace

KeyBindings LoadKeyConfig(KeyNameCheck check) {
  const std::string path = PlatformConfigPath();
  std::string text;
  if (!ReadText(path, &text)) {
    WriteDefaults(path);
    // The defaults are used directly, not read back from the file, so they hold even if it could
    // not be written.
    return Use(DefaultKeyBindings());
  }
  std::vector<KeyConfigProblem> problems;
  KeyBindings bindings = ParseKeyConfig(text, check, &problems);
  for (const KeyConfigProblem& problem : problems) {
    std::fprintf(stderr, "dravlens: %s line %d: %s (skipped)\n", path.c_str(), problem.line, problem.message.c_str());
  }
  // Shared inputs are reported but left in the bindings, unlike bad lines, which were skipped.
  for (const std::string& shared : SharedInputs(bindings)) {
    std::fprintf(stderr, "dravlens: %s: %s\n", path.c_str(), shared.c_str());
  }
  return Use(bindings);
}

// The reference stays valid for the program's run, but what it refers to changes with the next
// load or reset.
const KeyBindings& PlatformKeyBindings() { return BindingsInUse(); }

// Counts as a change like a load does.
void ResetKeyBindingsInUse() { Use(DefaultKeyBindings()); }

// Compare it with a value kept from before, for difference and not for size, since an unsigned
// count wraps round to 0.
uint32_t KeyBindingChanges() { return BindingChanges; }
