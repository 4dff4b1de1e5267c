// Module platform, the bottom layer: the machine. It knows nothing of the
// game and includes nothing from it; every other module may use it.
//
// The small interface between the game and the machine it runs on.
//
// Two backends live behind it in the one executable: the desktop (SDL2, a real
// window, sound card, gamepads) and headless (no window, a virtual clock, key
// events from a script). The browser build has the page (web/) where the
// desktop's would be. Game code includes only this header; nothing outside
// src/platform/ sees an SDL or operating-system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The phone's eight keys, as the game knows them.
enum class GameKey : int { Up, Down, Left, Right, A, B, C, Start };
constexpr int kGameKeyCount = 8;
const char* GameKeyName(GameKey key);             // "UP", "DOWN", ..., "START"
bool GameKeyFromName(const char* name, GameKey* key);

constexpr int kScreenWidth = 176;
constexpr int kScreenHeight = 220;

// What the command line asks of the platform. Filled by the shell.
struct PlatformOptions {
  bool headless = false;
  int scale = 0;  // 0: the largest whole factor that fits the screen
  bool fullscreen = false;
  bool statusStrip = true;  // the window shows the port's status line under the picture (--no-status: not)
  bool mute = false;
  bool verbose = false;    // let the sound libraries say what they say on stderr
  std::string dataDir;     // empty: search (see PlatformDataFolder)
  std::string homeDir;     // empty: $XDG_DATA_HOME/dravlens or ~/.local/share/dravlens
  std::string recordPath;  // desktop: write a recording here
  std::string scriptPath;  // headless: read key events and commands from here
  std::string replayPath;  // desktop: play this recording (a script) in the window
  std::string outDir;      // headless: where the script's files go; empty: the script's own folder
  std::vector<std::string> screenNames;  // headless: the screens a script's `expect` may name
  std::string audioPath;   // headless: mix all sound into this WAV file
  long frames = -1;        // headless: stop after this many frames; -1 never
  std::vector<std::pair<long, std::string>> shots;  // headless: frame, PNG path
  bool haveSeed = false;
  uint32_t seed = 0;
  bool haveFreeMemory = false;
  uint64_t freeMemory = 0;
};

// Starts the chosen backend. Returns 0 on success, else the exit code to end
// with (a message has been printed): 2 for a bad script, 1 for anything else.
int PlatformInit(const PlatformOptions& options);
void PlatformShutdown();
bool PlatformIsHeadless();
// A recording played in the window (--replay).
bool PlatformIsReplay();
// How many things a headless run was asked for and could not do (a shot,
// state or terrain file that could not be written, or a shot past the frame
// --frames stops at), each said on stderr once; 0 in a window.
int PlatformRunFaults();
// Says `message` on stderr ("dravlens: " before it) and, headless, counts it
// among the run's faults: for what the run was asked to make and could not.
void PlatformRunFault(const std::string& message);
// Writes a file a script's line named (a State or Terrain event's `path`)
// into the script's output folder; a file that cannot be written is said on
// stderr and counts among the run's faults. False then, and in a window.
bool PlatformWriteScriptFile(const std::string& name, const void* bytes, size_t size);

// ---- display -------------------------------------------------------------
// Opens the window for the 176 x 220 picture (headless: nothing to open).
int PlatformOpenDisplay();
// Shows a whole 176 x 220 RGB565 picture, row-major, 176 pixels a row.
void PlatformPresent(const uint16_t* pixels);
void PlatformCloseDisplay();
// The port's own words over the game's picture in the window (a network
// game's waiting and ending messages): a whole 176 x 220 RGB565 picture whose
// `key` pixels let the game's picture show through, copied; null takes it
// away. The window shows it from the next present on; headless shots and the
// F12 screenshot stay the game's picture alone.
void PlatformSetOverlay(const uint16_t* pixels, uint16_t key);
bool PlatformHasOverlay();
// The overlay last set, 176 x 220 pixels; empty when none is (headless too).
const std::vector<uint16_t>& PlatformOverlay();
// The port's status line shows in a strip of the window below the picture,
// never in it: kPlatformStripRows rows of strip pixels, each shown as a square
// of PlatformStripFactor(f) window pixels under a picture at factor f.
constexpr int kPlatformStripRows = 16;
int PlatformStripFactor(int factor);
// The factor the window shows the picture at now, which the strip is laid
// out for (it changes with fullscreen and the window's size); headless, the
// --scale asked for (1 without one), for the strip it keeps. 0 where no strip
// is shown: --no-status, or no window open.
int PlatformStatusScale();
// The status strip: `width` x `rows` RGB565 pixels, row-major, copied; null
// takes it away. The window shows it magnified PlatformStripFactor times,
// centred under the picture, from the next present on; headless only keeps
// it. Never part of the picture: headless shots and the F12 screenshot stay
// the game's 176 x 220 picture alone.
void PlatformSetStatusStrip(const uint16_t* pixels, int width, int rows);
// The strip last set, its size in `width` and `rows`; null when none is.
const uint16_t* PlatformStatusStrip(int* width, int* rows);
// The window's title (UTF-8). Set as often as wished: the window is told only
// when it changes; headless runs just keep it. It starts as "Dravlens".
void PlatformSetTitle(const std::string& title);
// Tells the player `message` (one line, no newline) on stderr and, in a
// window copy, in a message box too, for a player who started the game from
// the desktop and sees no terminal; the box waits for them to close it. No
// box where the desktop can show none. 1 when a box was shown.
int PlatformTellUser(const std::string& message);
// The title last set (what the window shows, or would show).
const std::string& PlatformTitle();
// The window's icon: an RGB565 picture, row-major from the top, `key` the
// colour that stays transparent. The window copies it; headless keeps only
// its size (see PlatformIconSize).
void PlatformSetIcon(const uint16_t* pixels, int width, int height, uint16_t key);
// The size of the icon last set; false when none was.
bool PlatformIconSize(int* width, int* height);

// ---- events --------------------------------------------------------------
enum class PlatformEventType : int {
  KeyDown,    // also the system's repeats while a key is held
  KeyUp,
  Quit,       // the window was closed (or a script/--frames said so)
  Expect,     // headless: the script asks that ScreenId be `screenName` now
  State,      // headless: the script asks for the battle's state in the file `path`
  Terrain,    // headless: the script asks for the landscape in the file `path`
  Help,       // the port's help key (keys.conf's HELP, a script's `help`): no game key
  PortKey,    // a game key `key` went down while the game is held: the port's, never the game's
};
struct PlatformEvent {
  PlatformEventType type = PlatformEventType::Quit;
  GameKey key = GameKey::Up;
  std::string screenName;  // Expect only
  long frame = 0;          // Expect only: the frame that asked
  std::string path;        // State and Terrain: the file to write (see PlatformWriteScriptFile)
};

// The frame loop is about to run its next frame (frame 0 is the first screen
// frame). Scripts and recordings count frames by it.
void PlatformBeginFrame();
// Gathers what arrived since the last pump (headless: advances the clock 1 ms
// and delivers the script's events due in this frame).
void PlatformPumpEvents();
// Takes the next gathered event; 0 when there is none.
int PlatformNextEvent(PlatformEvent* event);

// The game held (the port's help pages show): the frames run meanwhile are
// not the game's. A game key's going down comes as a PortKey, its release
// not at all; a recording leaves those frames out, with their keys and
// lengths, so that it replays as if they never were. When the hold ends, a
// key the game had down and that was let go meanwhile goes up for the game
// at the next pump; a key pressed meanwhile and still down stays the port's
// until let go (neither its repeats nor its release reach the game). The
// key held since before the hold and still down stays the game's.
void PlatformHoldGame(bool hold);
bool PlatformGameHeld();

// ---- time ----------------------------------------------------------------
// Milliseconds, unsigned 32-bit, wrapping.
uint32_t PlatformTicks();
// Returns once PlatformTicks() - mark >= minMillis. The desktop sleeps to the
// very end, without polling; headless moves its clock there
// (or further when the script says frames last longer).
void PlatformWaitFrame(uint32_t mark, uint32_t minMillis);
void PlatformSleep(uint32_t millis);
// The seed this run must use (--seed, or a script's `seed` line); false when
// the game should seed from the clock.
bool PlatformFixedSeed(uint32_t* seed);
// The seed the game's random generator started from (a recording writes it).
void PlatformNoteSeed(uint32_t seed);

// The game's eleven settings, in the order of its settings file.
constexpr int kScriptSettingsCount = 11;
// The settings a script's `settings` line gives; false without one (and in a
// window). A run with them leaves the player's own settings file alone.
bool PlatformScriptSettings(int32_t values[kScriptSettingsCount]);
// The settings the game started with (a recording writes them, so that it
// replays the same game with anyone's settings).
void PlatformNoteSettings(const int32_t values[kScriptSettingsCount]);

// The saved game a script's `save` or `nosave` line gives the run: false
// without one (the player's own is used then); else `exists` says whether
// there is one and `bytes` holds it.
bool PlatformScriptSave(bool* exists, std::vector<uint8_t>* bytes);
// The saved game the run started with (null: none), for a recording to
// carry, so that it replays the same game with anyone's save.
void PlatformNoteSave(const uint8_t* bytes, size_t size);
// The script line that gives a run that saved game ("save" and its bytes in
// hex, none for an empty file; `exists` false: "nosave"), with its newline.
std::string ScriptSaveLine(bool exists, const uint8_t* bytes, size_t size);

// ---- network play ----------------------------------------------------------
// A network game decides which keys a frame gets. While a hook is set, key
// events reach the game only at a frame's first pump (those a window gathers
// at a frame's later pumps wait for the next frame's first), and at that
// pump the hook gets them all, in order, to keep, drop or replace; the other
// events (a closed window, a script's checks) stay this side's own and pass
// as ever. Setting a hook (or none) forgets keys held back so far.
using PlatformFrameKeysHook = void (*)(std::vector<PlatformEvent>* keys);
void PlatformSetFrameKeysHook(PlatformFrameKeysHook hook);
// For a hook that waits long: gathers the window's events now and says
// whether it was closed meanwhile (the Quit stays queued for the game).
bool PlatformQuitPending();
// What a network game's host decided for both sides: from now on
// PlatformFixedSeed gives `seed`, and PlatformScriptSettings (in a window
// too) the settings, so that this side's own settings file is left alone.
void PlatformSetSessionSeed(uint32_t seed);
void PlatformSetSessionSettings(const int32_t values[kScriptSettingsCount]);

// ---- folders and files ---------------------------------------------------
// Folder of the running executable, with a trailing '/'.
std::string PlatformProgramFolder();
// Folder that holds Graph/ (with a trailing '/'): --data, else the
// executable's folder, else <executable>/../share/dravlens, else the data
// folder of the prefix the build was configured for; the executable's folder
// when none holds it.
std::string PlatformDataFolder();
// The player's own folder (with a trailing '/'), created 0700 when missing.
std::string PlatformUserFolder();
// A bare file name the game uses ("settings.dat") as a path in the user folder.
std::string PlatformUserPath(const char* name);
// While a network game's guest plays the host's game, the game's bare name
// `name` ("savegame.dat") stands for the user-folder file `target`, so that
// its own file stays as it was; a null `name` ends that.
void PlatformSetUserFileAlias(const char* name, const char* target);
// The same path without making the folder: for only looking a file up (the
// main menu does every frame), where a missing folder means a missing file.
std::string PlatformUserLookupPath(const char* name);

struct PlatformFile;
// The two openers for reading take regular files only: anything else (a
// FIFO, a device, a folder) is refused as if missing, with a line on stderr,
// and never waited on.
PlatformFile* PlatformOpenRead(const char* path);          // existing files only
// Whether PlatformOpenRead would open `path`, asked without opening it (a
// look a frame costs half as much).
bool PlatformCanRead(const char* path);
PlatformFile* PlatformOpenReadCreate(const char* path);    // created empty when missing; never through a link
PlatformFile* PlatformCreateWrite(const char* path);       // always created anew
// Writes go to a new file beside `path`, made under a fresh name (so never
// through a link planted there); PlatformClose renames it over `path` only if
// every write succeeded, so the old file is never left truncated.
PlatformFile* PlatformCreateReplacing(const char* path);
// For scratch files rewritten often: whatever stands at `path` (the last
// copy, or a link planted there) is removed and the file made anew in its
// place, so never through a link; PlatformClose removes it again unless every
// write succeeded.
PlatformFile* PlatformCreateScratch(const char* path);
// Bytes read or written; less on end of file or error.
size_t PlatformRead(PlatformFile* file, void* buffer, size_t bytes);
size_t PlatformWrite(PlatformFile* file, const void* buffer, size_t bytes);
int64_t PlatformFileSize(PlatformFile* file);              // -1 on error
int PlatformSeek(PlatformFile* file, uint64_t position);   // from the start; 1/0
// Closes; for a replacing file commits it. 1 on success, 0 when a replacing
// file could not be committed (the old file then stays as it was) or a
// scratch file was not wholly written (it is then removed).
int PlatformClose(PlatformFile* file);
// A new file at `path` holding `size` bytes; false when any step failed.
bool PlatformWriteWholeFile(const char* path, const void* bytes, size_t size);
// A new file `name` inside the folder `folder`, `name` a path of folders
// that exist below it (no "." or ".."). Each folder on the way is opened
// without following a link, and whatever stands at the name (a link, a hard
// link to a file elsewhere) is removed before the file is made anew, so
// nothing planted on the way is written through. Then as PlatformWriteWholeFile.
bool PlatformWriteWholeFileInside(const char* folder, const char* name, const void* bytes, size_t size);

// ---- memory, instance, audio ---------------------------------------------
// What the free memory is taken as where the system does not tell it: more
// than any check asks for, as a system that cannot say is no reason to stop.
constexpr uint64_t kPlatformMemoryUnknown = UINT64_MAX;
// Available physical memory in bytes (headless: --free-memory when given),
// from /proc/meminfo; kPlatformMemoryUnknown where that cannot tell it.
uint64_t PlatformAvailableMemory();
// The MemAvailable figure of the /proc/meminfo-like file at `path`, in
// bytes; kPlatformMemoryUnknown when the file cannot be read or gives none.
uint64_t PlatformMemoryInfoAvailable(const char* path);
// 1: this is the only copy using the user folder; 0: another copy holds it;
// -1: the lock could not be made at all.
int PlatformTakeInstanceLock();
void PlatformReleaseInstanceLock();
// Removes what replacing the user-folder file `name` left behind when a copy
// was killed in mid-write: regular files named `name` + ".new-" + six letters
// or digits, as PlatformCreateReplacing names them; nothing else, and nothing
// unless this copy holds the instance lock (another's write may be under way).
void PlatformRemoveStaleReplacements(const char* name);

enum class PlatformAudioOutput : int { Device, None, WavFile };
// While quiet (and --verbose was not given), what the libraries below the
// game print on stderr is dropped: probing a sound set-up that does not work
// fills a terminal otherwise. Calls nest as on, off pairs; off puts stderr
// back where it wrote, and where it cannot be kept meanwhile (no descriptor
// to spare) it is not quietened at all.
void PlatformQuietLibraries(bool quiet);
// Which libmikmod driver the sound code should register and select, and for
// WavFile the file to write.
PlatformAudioOutput PlatformAudio(std::string* wavPath);
// The desktop's sound as a queue of mixed bytes the game tops up each frame
// (headless: none). Opens it, held still, for `rate` sample frames a second
// of `channels` channels of 8-bit unsigned or 16-bit signed native samples;
// the desktop converts to what its device takes. 1/0.
int PlatformOpenAudioQueue(int rate, int channels, int bits);
// Plays (true) or holds (false) what is queued.
void PlatformPlayAudioQueue(bool play);
// Bytes queued and not yet played.
uint32_t PlatformQueuedAudio();
// Queues `count` bytes after what is already there.
void PlatformQueueAudio(const void* bytes, uint32_t count);
// Forgets what is queued and not yet played.
void PlatformClearAudioQueue();
void PlatformCloseAudioQueue();

// ---- pictures ------------------------------------------------------------
// Writes an RGB565 picture as a PNG, each pixel enlarged to scale x scale.
int WritePng565(const char* path, const uint16_t* pixels, int width, int height, int scale);
// The same PNG into `bytes` (replacing what they held); 1/0.
int EncodePng565(const uint16_t* pixels, int width, int height, int scale, std::vector<uint8_t>* bytes);
