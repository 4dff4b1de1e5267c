// What the POSIX platform tells of the system: the free memory where the
// system may not say it, and stderr around the sound libraries' quiet start.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/platform.h"
#include "temp_folder.h"

namespace {

// A system without /proc, or one whose file says nothing usable, does not
// stop the game with "not enough free memory": it cannot tell, so it is
// taken as enough.
TEST(PlatformSystem, FreeMemoryIsReadFromMemAvailableOrTakenAsEnough) {
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
    uint64_t bytes;
  };
  const Case cases[] = {
      {"the system's file", "MemTotal:       16000000 kB\nMemFree:          900000 kB\nMemAvailable:    5000000 kB\n",
       uint64_t{5000000} * 1024},
      {"first line", "MemAvailable: 3712 kB\n", uint64_t{3712} * 1024},
      {"no file", nullptr, kPlatformMemoryUnknown},
      {"empty", "", kPlatformMemoryUnknown},
      {"no MemAvailable (kernels before 3.14)", "MemTotal: 16000000 kB\nMemFree: 900000 kB\n", kPlatformMemoryUnknown},
      {"not a number", "MemAvailable: lots kB\n", kPlatformMemoryUnknown},
      {"negative", "MemAvailable: -5 kB\n", kPlatformMemoryUnknown},
      {"beyond 64 bits in bytes", "MemAvailable: 18014398509481984 kB\n", kPlatformMemoryUnknown},
      {"garbage", "\x01\x02\xff\xfe binary\n", kPlatformMemoryUnknown},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("meminfo");
    std::remove(path.c_str());
    if (c.text) folder.Write("meminfo", c.text);
    EXPECT_EQ(PlatformMemoryInfoAvailable(path.c_str()), c.bytes);
  }
  // Opened, but nothing can be read from it.
  ASSERT_TRUE(std::filesystem::create_directory(folder.File("folder")));
  EXPECT_EQ(PlatformMemoryInfoAvailable(folder.File("folder").c_str()), kPlatformMemoryUnknown);
}

}  // namespace
