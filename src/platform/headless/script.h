// Headless scripts: key events and checks by frame, one command a line.
//
//   <frame> down|up|tap|repeat KEY     KEY: UP DOWN LEFT RIGHT A B C START
//   <frame> shot FILE.png              the picture presented at that frame
//   <frame> expect SCREEN              exit 3 unless ScreenId is SCREEN then
//   <frame> quit                       like closing the window
//   <frame> help                       the port's help key (keys.conf's HELP)
//   <frame> state FILE.json            the battle's state then, as JSON
//   <frame> terrain FILE.bin           the landscape then
//   [<frame>] ms <n>                   from then on every frame lasts n ms
//   seed <n>                           the random seed
//   settings <11 numbers>              the game's settings for this run
//   save [<hex>]                       the saved game the run starts with, as
//                                      if it stood in the user folder (no
//                                      digits: an empty file)
//   nosave                             the run starts with no saved game
//
// '#' starts a comment. Frames never go backwards. A bare `ms` line takes
// effect at the frame of the line before it (frame 0 at the top).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

enum class ScriptAction : int { Down, Up, Repeat, Shot, Expect, Quit, Ms, State, Terrain, Help };

struct ScriptCommand {
  long frame = 0;
  ScriptAction action = ScriptAction::Quit;
  GameKey key = GameKey::Up;
  std::string text;  // Shot, State, Terrain: the file; Expect: the screen's name
  long value = 0;    // Ms: the frame length
  int line = 0;      // where it stood in the script; 0: from the command line
};

struct Script {
  std::vector<ScriptCommand> commands;  // in the order they happen
  bool haveSeed = false;
  uint32_t seed = 0;
  bool haveSettings = false;
  int32_t settings[kScriptSettingsCount] = {};  // the game's eleven settings, in their file's order
  bool haveSave = false;       // a `save` or `nosave` line: the run's saved game is the script's
  bool saveExists = false;     // `save`: `save` holds it; `nosave`: there is none
  std::vector<uint8_t> save;
};

// The most bytes a `save` line may hold: more than any saved game takes.
constexpr size_t kScriptSaveMaxBytes = 1u << 20;

// Parses a whole script; `expect` may name only one of `screenNames`. On a
// bad line returns 0 with `error` naming the line ("line 3: unknown key JUMP")
// and leaves nothing half-done in `script`.
int ParseScript(const std::string& text, const std::vector<std::string>& screenNames, Script* script,
                std::string* error);
