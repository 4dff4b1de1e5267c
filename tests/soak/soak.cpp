// dravlens-soak [FRAMES] [SEED]: runs the whole game in this process,
// headless, for FRAMES frames (default 1000000) of keys a seeded player
// presses (SEED, default 1), starting it again whenever it ends, and checks
// the battle after every frame on the battle screen. Prints the frames, the
// seconds and the frames per second; exit 0 when everything held, 1 with a
// message naming the frame and the seed when something broke, 2 for a bad
// command line. The same FRAMES and SEED give the same run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/frame_clock.h"
#include "core/screen_id.h"
#include "platform/backend.h"  // PlatformQueueEvent: the keys go where the system's would
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "soak_crash_note.h"
#include "soak_player.h"
#include "soak_tally.h"
#include "soak_watch.h"

namespace {
constexpr long kDefaultFrames = 1000000;
constexpr uint32_t kDefaultSeed = 1;
constexpr uint64_t kPlentyOfMemory = 64ull << 20;  // the start-up check never depends on the machine

struct SoakArgs {
  long frames = kDefaultFrames;
  uint32_t seed = kDefaultSeed;
};

// A whole decimal number, no sign, at most `highest`.
bool ParseNumber(const char* text, unsigned long long highest, unsigned long long* value) {
  if (!*text || *text == '-' || *text == '+') return false;
  char* end = nullptr;
  *value = std::strtoull(text, &end, 10);
  return *end == '\0' && *value <= highest;
}

bool ParseArgs(int argc, char** argv, SoakArgs* args) {
  if (argc > 3) return false;
  unsigned long long value = 0;
  if (argc > 1) {
    if (!ParseNumber(argv[1], 1ull << 40, &value)) return false;
    args->frames = static_cast<long>(value);
  }
  if (argc > 2) {
    if (!ParseNumber(argv[2], UINT32_MAX, &value)) return false;
    args->seed = static_cast<uint32_t>(value);
  }
  return true;
}

// The game's own seed for its `session`-th start: fixed by the soak's seed.
uint32_t SessionSeed(uint32_t seed, long session) {
  SoakRandom random((uint64_t{seed} << 32) ^ static_cast<uint64_t>(session));
  return random.Next();
}

// Start-up as the program does it, headless, on the build's archives.
bool StartGame(const std::string& home, uint32_t seed) {
  PlatformOptions options;
  options.headless = true;
  options.homeDir = home;
  options.dataDir = DRAVLENS_BUILD_DIR "/";
  options.screenNames = AllScreenNames();
  options.haveSeed = true;
  options.seed = seed;
  options.haveFreeMemory = true;
  options.freeMemory = kPlentyOfMemory;
  if (PlatformInit(options) != 0 || OpenGameWindow() != 1) return false;
  ResetQuitState();
  FindFolders();
  StartupLoad();
  if (LowMemory || DataMissing) return false;
  PrepareFirstFrame();
  return true;
}

void StopGame() {
  Shutdown();
  CloseGameWindow();
  PlatformShutdown();
}

void Deliver(const std::vector<SoakKeyEvent>& events) {
  for (const SoakKeyEvent& e : events) {
    PlatformEvent event;
    event.type = e.down ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
    event.key = e.key;
    PlatformQueueEvent(event);
  }
}

// A private user folder for the run, removed when the run is clean.
std::string MakeHome() {
  const char* temp = std::getenv("TMPDIR");
  std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/dravlens-soak-XXXXXX";
  if (!mkdtemp(pattern.data())) return {};
  return pattern + "/";
}

class Soak {
 public:
  Soak(const SoakArgs& args, std::string home) : args_(args), home_(std::move(home)), player_(args.seed) {}
  // Runs every frame and ends the game; 0 when all held, 1 after printing
  // what broke.
  int Run();
  // The figures line and the tally's lines, on stdout.
  void Report(double seconds) const;

 private:
  bool Restart();
  // The frames until FRAMES have run or a check fails: 0 or Fail's 1.
  int Loop();
  // Says what broke, at which frame and seed, and how to get there again; 1.
  int Fail(const std::string& what) const;

  SoakArgs args_;
  std::string home_;
  SoakPlayer player_;
  BattleWatch watch_;
  SoakTally tally_;
  long session_ = 0;
  long frame_ = 0;
};

// Ends the game that ran (if one did) and starts the next; false when it
// would not start (the caller still ends it).
bool Soak::Restart() {
  if (session_ > 0) StopGame();
  const bool started = StartGame(home_, SessionSeed(args_.seed, session_));
  ++session_;
  if (!started) return false;
  tally_.Started();
  player_.Restarted();
  watch_.Forget();
  return true;
}

int Soak::Fail(const std::string& what) const {
  std::fprintf(stderr, "dravlens-soak: frame %ld, seed %u: %s\n", frame_, args_.seed, what.c_str());
  std::fprintf(stderr, "dravlens-soak: `dravlens-soak %ld %u` stops right after it; the user folder %s is kept\n",
               frame_ + 1, args_.seed, home_.c_str());
  return 1;
}

int Soak::Run() {
  const int result = Restart() ? Loop() : Fail("the game did not start");
  StopGame();
  return result;
}

int Soak::Loop() {
  std::vector<SoakKeyEvent> events;
  while (frame_ < args_.frames) {
    SetCrashNote(frame_, args_.seed);
    events.clear();
    player_.NextFrame(CurrentSituation(), &events);
    Deliver(events);
    const GlimpseOfGame before = GlimpseGame();
    if (!RunOneFrame()) {
      if (ExitCode() != 0) return Fail("the game ended with exit code " + std::to_string(ExitCode()));
      if (!Restart()) return Fail("the game did not start again");
      continue;
    }
    tally_.Frame(before, GlimpseGame());
    if (ScreenId != Screen::Battle) {
      watch_.Forget();
    } else if (const std::string broken = watch_.Check(); !broken.empty()) {
      return Fail(broken);
    }
    ++frame_;
  }
  return 0;
}

void Soak::Report(double seconds) const {
  std::printf("dravlens-soak: %ld frames, %.1f s, %.0f fps, seed %u\n", frame_, seconds,
              seconds > 0 ? frame_ / seconds : 0.0, args_.seed);
  tally_.Print(stdout);
}
}  // namespace

int main(int argc, char** argv) {
  SoakArgs args;
  if (!ParseArgs(argc, argv, &args)) {
    std::fprintf(stderr, "usage: dravlens-soak [FRAMES] [SEED]  (defaults %ld and %u)\n", kDefaultFrames,
                 kDefaultSeed);
    return 2;
  }
  const std::string home = MakeHome();
  if (home.empty()) {
    std::fprintf(stderr, "dravlens-soak: cannot make a temporary folder\n");
    return 1;
  }
  InstallCrashNote();
  Soak soak(args, home);
  const auto start = std::chrono::steady_clock::now();
  const int result = soak.Run();
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  soak.Report(seconds.count());
  if (result == 0) std::filesystem::remove_all(home);
  return result;
}
