// The headless backend: no window and no sound card, a virtual clock, and
// key events from a script, so that a run is the same every time.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/output_names.h"
#include "platform/headless/script.h"

namespace {
struct HeadlessState {
  uint32_t ticks = 0;
  long frame = -1;           // the frame being run; -1 during start-up
  bool frameDelivered = true;
  size_t nextCommand = 0;
  uint32_t frameLength = 0;  // from `ms`; 0: frames last just their minimum
  Script script;
  std::vector<uint16_t> presented;  // kept only while a shot is still to come
  size_t shotsBefore = 0;           // commands up to and including the last shot
  int faults = 0;  // what the run was asked for and could not do
  std::string outFolder;  // the real folder the script's files go into
  long frames = -1;  // --frames: the frame the run stops at
  long endsItself = -1;  // the frame a script without `quit` ends the run at; -1: none
};
// A script that runs out without `quit`, where no --frames bounds the run,
// leaves the game this many frames to finish what it started.
constexpr long kFramesAfterScript = 500;
HeadlessState gHeadless;

// A script's file, inside its output folder (see ResolveOutputName).
bool WriteInside(const char* what, const std::string& name, const void* bytes, size_t size) {
  if (PlatformWriteWholeFileInside(gHeadless.outFolder.c_str(), name.c_str(), bytes, size)) return true;
  std::fprintf(stderr, "dravlens: cannot write %s%s/%s\n", what, gHeadless.outFolder.c_str(), name.c_str());
  ++gHeadless.faults;
  return false;
}

// A --shot goes where the user's own command line says; a script's shot
// stays inside the script's output folder.
void WriteShot(const ScriptCommand& command) {
  const uint16_t* picture = gHeadless.presented.data();
  std::vector<uint8_t> png;
  if (command.line != 0 && EncodePng565(picture, kScreenWidth, kScreenHeight, 1, &png)) {
    WriteInside("the shot ", command.text, png.data(), png.size());
    return;
  }
  if (command.line != 0 || !WritePng565(command.text.c_str(), picture, kScreenWidth, kScreenHeight, 1)) {
    std::fprintf(stderr, "dravlens: cannot write the shot %s\n", command.text.c_str());
    ++gHeadless.faults;
  }
}

void QueueKey(PlatformEventType type, GameKey key) {
  PlatformEvent event;
  event.type = type;
  event.key = key;
  PlatformQueueKey(event);
}

void Perform(const ScriptCommand& command) {
  PlatformEvent event;
  switch (command.action) {
    case ScriptAction::Down:
    case ScriptAction::Repeat: QueueKey(PlatformEventType::KeyDown, command.key); break;
    case ScriptAction::Up: QueueKey(PlatformEventType::KeyUp, command.key); break;
    case ScriptAction::Shot: WriteShot(command); break;
    case ScriptAction::Ms: gHeadless.frameLength = static_cast<uint32_t>(command.value); break;
    case ScriptAction::Expect:
      event.type = PlatformEventType::Expect;
      event.screenName = command.text;
      event.frame = command.frame;
      PlatformQueueEvent(event);
      break;
    case ScriptAction::Quit:
      if (command.frame == gHeadless.endsItself && command.line == 0) {
        std::fprintf(stderr, "dravlens: the script holds no quit: the run ends %ld frames after its last line\n",
                     kFramesAfterScript);
      }
      event.type = PlatformEventType::Quit;
      PlatformQueueEvent(event);
      break;
    case ScriptAction::Help:
      event.type = PlatformEventType::Help;
      PlatformQueueEvent(event);
      break;
    case ScriptAction::State:
    case ScriptAction::Terrain:
      event.type = command.action == ScriptAction::State ? PlatformEventType::State : PlatformEventType::Terrain;
      event.path = command.text;
      PlatformQueueEvent(event);
      break;
  }
}

// Everything a frame's script lines ask happens at the frame's first pump.
void DeliverFrame() {
  const long frame = gHeadless.frame;
  const std::vector<ScriptCommand>& commands = gHeadless.script.commands;
  while (gHeadless.nextCommand < commands.size() && commands[gHeadless.nextCommand].frame <= frame) {
    Perform(commands[gHeadless.nextCommand++]);
  }
}

bool WritesFiles(const ScriptCommand& command) {
  return command.action == ScriptAction::Shot || command.action == ScriptAction::State ||
         command.action == ScriptAction::Terrain;
}

// Every file the script names must lie inside the output folder; each name
// becomes its path there. Refused, the run does not start (exit 2).
int CheckOutputNames(const std::string& scriptPath, const std::string& outDir, Script* script) {
  const bool any = std::any_of(script->commands.begin(), script->commands.end(), WritesFiles);
  if (!any && outDir.empty()) return 0;
  const std::string folder = outDir.empty() ? ScriptFolder(scriptPath) : outDir;
  if (!RealOutputFolder(folder, &gHeadless.outFolder)) {
    std::fprintf(stderr, "dravlens: the output folder %s is not a folder\n", folder.c_str());
    return 2;
  }
  for (ScriptCommand& command : script->commands) {
    std::string inside, why;
    if (!WritesFiles(command)) continue;
    if (!ResolveOutputName(gHeadless.outFolder, command.text, &inside, &why)) {
      std::fprintf(stderr, "dravlens: script %s: line %d: %s (the output folder is %s)\n", scriptPath.c_str(),
                   command.line, why.c_str(), gHeadless.outFolder.c_str());
      return 2;
    }
    command.text = inside;
  }
  return 0;
}

int ReadScript(const std::string& path, const std::vector<std::string>& screenNames, Script* script) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    std::fprintf(stderr, "dravlens: the script %s is a folder\n", path.c_str());
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "dravlens: cannot read the script %s\n", path.c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!ParseScript(text.str(), screenNames, script, &error)) {
    std::fprintf(stderr, "dravlens: script %s: %s\n", path.c_str(), error.c_str());
    return 2;
  }
  return 0;
}

// --shot and --frames are script lines of their own.
void AddCommandLineCommands(const PlatformOptions& options, Script* script) {
  for (const auto& [frame, path] : options.shots) {
    ScriptCommand shot;
    shot.frame = frame;
    shot.action = ScriptAction::Shot;
    shot.text = path;
    script->commands.push_back(shot);
  }
  if (options.frames >= 0) {
    ScriptCommand quit;
    quit.frame = options.frames;
    quit.action = ScriptAction::Quit;
    script->commands.push_back(quit);
  }
  std::stable_sort(script->commands.begin(), script->commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.frame < b.frame; });
}

// A script that neither quits nor is bounded by --frames would leave the
// run going for ever once used up.
void EndAfterScript(const PlatformOptions& options, Script* script) {
  std::vector<ScriptCommand>& commands = script->commands;
  const bool quits = std::any_of(commands.begin(), commands.end(),
                                 [](const ScriptCommand& c) { return c.action == ScriptAction::Quit; });
  if (options.scriptPath.empty() || options.frames >= 0 || quits) return;
  ScriptCommand quit;
  quit.frame = (commands.empty() ? 0 : commands.back().frame) + kFramesAfterScript;
  quit.action = ScriptAction::Quit;
  commands.push_back(quit);
  gHeadless.endsItself = quit.frame;
}
}  // namespace

int HeadlessInit(const PlatformOptions& options) {
  gHeadless = HeadlessState();
  gHeadless.presented.assign(kScreenWidth * kScreenHeight, 0);
  if (!options.scriptPath.empty()) {
    if (int result = ReadScript(options.scriptPath, options.screenNames, &gHeadless.script)) return result;
  }
  if (int result = CheckOutputNames(options.scriptPath, options.outDir, &gHeadless.script)) return result;
  AddCommandLineCommands(options, &gHeadless.script);
  EndAfterScript(options, &gHeadless.script);
  const std::vector<ScriptCommand>& commands = gHeadless.script.commands;
  for (size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].action == ScriptAction::Shot) gHeadless.shotsBefore = i + 1;
  }
  gHeadless.frames = options.frames;
  return 0;
}

void HeadlessShutdown() { gHeadless = HeadlessState(); }

void HeadlessCountFault() { ++gHeadless.faults; }

int HeadlessRunFaults() {
  // A shot the game never reached because it ended by itself is no fault;
  // one asked for past the frame --frames stops at is.
  const std::vector<ScriptCommand>& commands = gHeadless.script.commands;
  for (size_t i = gHeadless.nextCommand; i < commands.size(); ++i) {
    if (commands[i].action != ScriptAction::Shot || gHeadless.frames < 0 || commands[i].frame <= gHeadless.frames) {
      continue;
    }
    std::fprintf(stderr, "dravlens: --frames %ld ends the run before frame %ld: no shot %s\n", gHeadless.frames,
                 commands[i].frame, commands[i].text.c_str());
    ++gHeadless.faults;
  }
  gHeadless.nextCommand = commands.size();  // reported once
  return gHeadless.faults;
}

// Only a shot reads the presented picture: after the last one a frame need
// not be copied.
void HeadlessPresent(const uint16_t* pixels) {
  if (gHeadless.nextCommand >= gHeadless.shotsBefore) return;
  gHeadless.presented.assign(pixels, pixels + kScreenWidth * kScreenHeight);
}

void HeadlessBeginFrame() {
  ++gHeadless.frame;
  gHeadless.frameDelivered = false;
}

void HeadlessPumpEvents() {
  ++gHeadless.ticks;
  if (gHeadless.frameDelivered) return;
  gHeadless.frameDelivered = true;
  DeliverFrame();
}

uint32_t HeadlessTicks() { return gHeadless.ticks; }

void HeadlessWaitFrame(uint32_t mark, uint32_t minMillis) {
  uint32_t length = minMillis > gHeadless.frameLength ? minMillis : gHeadless.frameLength;
  if (gHeadless.ticks - mark < length) gHeadless.ticks = mark + length;
}

void HeadlessSleep(uint32_t millis) { gHeadless.ticks += millis; }

bool HeadlessScriptSettings(int32_t values[kScriptSettingsCount]) {
  if (!gHeadless.script.haveSettings) return false;
  std::copy(gHeadless.script.settings, gHeadless.script.settings + kScriptSettingsCount, values);
  return true;
}

bool HeadlessWriteScriptFile(const std::string& name, const void* bytes, size_t size) {
  return WriteInside("", name, bytes, size);
}

uint32_t HeadlessFrameLength() { return gHeadless.frameLength; }

bool HeadlessScriptSave(bool* exists, std::vector<uint8_t>* bytes) {
  if (!gHeadless.script.haveSave) return false;
  *exists = gHeadless.script.saveExists;
  *bytes = gHeadless.script.save;
  return true;
}

bool HeadlessScriptSeed(uint32_t* seed) {
  if (!gHeadless.script.haveSeed) return false;
  *seed = gHeadless.script.seed;
  return true;
}
