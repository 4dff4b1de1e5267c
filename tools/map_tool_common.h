// What the dravlens-map commands share: the game opened on a data folder,
// the usage and the two ways to fail, option parsing, a battle set up as a
// battle sets it up, the battle screen's picture, and the files the commands
// write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct MapRecord;

// Every command's usage, as --help prints it.
extern const char kUsage[];

// Prints `why` and a pointer to --help to stderr; returns 2, the exit status
// of bad arguments.
int Usage(const char* why);
// The arguments with each "--opt=value" as "--opt" "value", so that both
// forms read alike.
std::vector<std::string> SplitInlineValues(const std::vector<std::string>& args);
// Prints `why` to stderr; returns 1, the exit status of a command that could
// not be done.
int Failure(const std::string& why);

// The game's four archives from DIR/Graph/ (as the game finds them when DIR
// is empty), a player's pack from HOME/Graph/ (HOME the user folder as the
// game finds it when empty) in place of DIR's, its buffers, angle and reciprocal tables and weapon catalogue,
// the default settings with ten soldiers a map, random seed 1. false, with
// the reason said on stderr, when the game's archives are missing or damaged
// or memory ran out (CloseGame still gives back what was reserved).
bool OpenGame(const std::string& dataDir, const std::string& homeDir = {});
// Gives back everything OpenGame reserved and closes the archives.
void CloseGame();

// `text` as a number within lowest ... highest, nothing else around it.
bool ParseNumber(const std::string& text, long lowest, long highest, int32_t* value);

// One value an option takes: how messages call it, and where it goes: a
// number within lowest ... highest, or with `word` set the word as it stands,
// for its command to read.
struct OptionValue {
  const char* label;
  std::optional<int32_t>* value;
  long lowest, highest;
  std::optional<std::string>* word = nullptr;
};
// An option and the values that follow it; a flag takes none and sets `given`.
struct Option {
  const char* name;
  std::vector<OptionValue> values;
  bool* given = nullptr;
};
// Stores the options in args[first ...] (a repeated one: the last wins).
// Empty when all of them are in `options` with their numbers in range, else
// what is wrong.
std::string ParseOptions(const std::vector<std::string>& args, size_t first, const std::vector<Option>& options);

// How the commands that play part of a battle set it up; unset ones take the
// defaults: one soldier a team, seed 1, no wind.
struct BattleOptions {
  std::optional<int32_t> teamSize, seed, windAngle, windStrength;
};
// --team-size S, --seed SEED and, when `wind`, --wind ANGLE STRENGTH (the
// range NewWind draws from), storing into `o`.
std::vector<Option> BattleOptionTable(BattleOptions* o, bool wind);
// The battle on map `n`: the settings' team size and wind switch, the battle
// defaults, the seed, the landscape with its soldiers placed (its minimap into
// the PanelCache) and the wind.
void SetUpBattle(const MapRecord& map, int32_t n, const BattleOptions& o);

// Map `number` of the library, loaded into `map` and its number into `n`;
// 0 with a message printed and *exitCode set (2 not a number, 1 no such map
// or unreadable) when there is none.
int LoadMap(const char* number, int32_t* n, MapRecord* map, int* exitCode);
// Map `number` loaded (its number into `n`) and set up as a battle
// (SetUpBattle with `battle`), and `outDir` made for what is written of it;
// false with a message printed and *exitCode set when the map or the folder
// is not there.
bool SetUpBattleWritingInto(const char* number, const std::string& outDir, const BattleOptions& battle, int32_t* n,
                            int* exitCode);

// `folder` with one '/' at its end.
std::string WithSlash(const std::string& folder);
// Makes the folder and its parents; true when it is there.
bool MakeFolder(const std::string& path);
// The file at `path` made anew with the bytes or text; false when it could not
// be written.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteText(const std::string& path, const std::string& text);
// The first RenderView of the Camera as placed, the sea at its first drift
// step, written to `path` as a PNG from `pixels` (the Camera's). 0 on failure.
int WriteView(uint16_t* pixels, const std::string& path);

// The battle screen's whole picture, kFramePixels: the view over the panel.
// Loads what the battle draws over the landscape (the soldiers, the turn
// arrows, the cross, the tabs) and gives the Camera, at its start values, the
// picture `frame` and the DepthBuffer; the renderer starts afresh.
void StartBattleFrame(uint16_t* frame);
// Soldier k's turn on the fire tab while it aims: the current soldier and its
// team, nothing in flight and no tally, its aim on the panel's dials (as a
// turn's start shows it) and the follow-projectiles option on.
void AimOnFireTab(int32_t k);
// The fire tab's panel (DrawPanel(1)) copied under the view of `frame`, rows
// 176 ... 219, as the battle screen does before each frame's view.
void DrawFirePanel(uint16_t* frame);
// `frame` written to `path` as a 176 x 220 PNG. 0 on failure.
int WriteBattleFrame(const uint16_t* frame, const std::string& path);
