// The game started as the player's is, headless, for benchmarks that time
// its real frames: a fresh user folder and the archives the build made (the
// folder above the benchmark's program).
#pragma once

#include <string>

#include "platform/platform.h"

// A new empty folder under the system's temporary folder; "" when none
// could be made.
std::string MakeBenchHome();

// Headless options on `home` and the build's archives; false when the build
// has no archives.
bool BenchGameOptions(const std::string& home, PlatformOptions* options);

// The platform, the window and start-up up to the first frame, as main()
// does; false when the platform or the window would not start.
bool BootGame(const PlatformOptions& options);
// Shuts down what BootGame started.
void ShutGame();
