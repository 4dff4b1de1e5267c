// keys.conf: which keyboard keys and gamepad buttons stand for the game's
// eight keys, and for the port's help key. A plain text file, one line a key:
//
//   START = Return, Keypad Enter, Space, pad:a
//   HELP = H
//
// naming keyboard keys as SDL names them ("Up", "W", "F1", "Backspace") and
// gamepad buttons as "pad:" and SDL's button name ("pad:dpup", "pad:b",
// "pad:leftshoulder"). '#' starts a comment. The parsing is pure text work:
// the backend says which names it knows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// The inputs bound to each game key, in the order of GameKey, and to the
// port's help key (no game key: it opens the how-to-play pages).
struct KeyBindings {
  std::vector<std::string> names[kGameKeyCount];
  std::vector<std::string> help;
};
// The help key's name in keys.conf, beside the game keys' names.
constexpr const char kHelpKeyName[] = "HELP";

// The README's key table (with the keypad's Enter beside Return).
KeyBindings DefaultKeyBindings();

// Empty when the backend knows the input `name`, else why not ("no key
// called 'Foo'"). Names reach it trimmed and never empty.
using KeyNameCheck = std::string (*)(const std::string& name);

struct KeyConfigProblem {
  int line;             // 1-based
  std::string message;  // one line, without the line number
};

// The bindings `text` gives, starting from the defaults: each good line
// replaces its key's inputs (a key given twice: the last good line wins). A
// bad line (a NUL byte in it, no '=', a key that is not one of UP DOWN LEFT
// RIGHT A B C START HELP, no inputs, an input `check` rejects) is listed in `problems` and skipped,
// so its key keeps what it had. A file without a HELP line (an older
// build's) keeps the help key's default, H.
KeyBindings ParseKeyConfig(const std::string& text, KeyNameCheck check, std::vector<KeyConfigProblem>* problems);

// One line for each input bound to more than one game key ("'Space' stands
// for A and START; it works as A"): the first of them in GameKey's order
// takes it, the others never see it. An input bound to a game key and to
// HELP is said the same way: the game key takes it ("'H' stands for A and
// HELP; it works as A"). Names match whatever their case.
std::vector<std::string> SharedInputs(const KeyBindings& bindings);

// The file as the game writes it when there is none: comments saying how to
// edit it, then one line a key.
std::string KeyConfigText(const KeyBindings& bindings);

// Where keys.conf lives: the --home folder when given (so tests and copies
// side by side keep their own), else $XDG_CONFIG_HOME/dravlens/, else
// ~/.config/dravlens/; made 0700 when missing.
std::string PlatformConfigPath();

// keys.conf read from PlatformConfigPath(): its bindings, each bad line said
// on stderr with its line number, each input bound to several keys too. When there is no file the defaults are
// written there (with the comments), for the player to edit.
KeyBindings LoadKeyConfig(KeyNameCheck check);
// The bindings the game's keys have now: the last LoadKeyConfig's, else the
// defaults (a headless run's script names the game keys themselves).
const KeyBindings& PlatformKeyBindings();
// How many times the bindings in use were set: a new count, new bindings
// perhaps (for what is worked out from them once and kept).
uint32_t KeyBindingChanges();
