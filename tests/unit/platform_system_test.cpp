// What the POSIX platform tells of the system: the free memory where the
// system may not say it, and stderr around the sound libraries' quiet start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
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

// Every descriptor this process may still open but one taken, under a
// lowered limit; given back, and the limit too, when it goes.
class AllButOneDescriptor {
 public:
  AllButOneDescriptor() {
    getrlimit(RLIMIT_NOFILE, &old_);
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    }
    rlimit lowered = old_;
    lowered.rlim_cur = static_cast<rlim_t>(highest) + 8;
    if (setrlimit(RLIMIT_NOFILE, &lowered) != 0) return;
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
    if (taken_.empty()) return;
    close(taken_.back());
    taken_.pop_back();
    ready_ = true;
  }
  ~AllButOneDescriptor() {
    for (int fd : taken_) close(fd);
    setrlimit(RLIMIT_NOFILE, &old_);
  }
  bool ready() const { return ready_; }

 private:
  rlimit old_{};
  std::vector<int> taken_;
  bool ready_ = false;
};

// What reaches stderr, a pipe here, from a write in the libraries' quiet
// start and one after it; "no pipe" or "no descriptor limit" when the test
// could not set it up.
std::string StderrAroundQuietStart(bool atTheDescriptorLimit) {
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  std::fflush(stderr);
  const int original = dup(STDERR_FILENO);
  dup2(ends[1], STDERR_FILENO);
  close(ends[1]);
  bool setUp = true;
  {
    std::optional<AllButOneDescriptor> limit;
    if (atTheDescriptorLimit) limit.emplace();
    setUp = !limit || limit->ready();
    if (setUp) {
      PlatformQuietLibraries(true);
      std::fputs("in the quiet start\n", stderr);
      PlatformQuietLibraries(false);
    }
  }
  std::fputs("after it\n", stderr);
  std::fflush(stderr);
  dup2(original, STDERR_FILENO);
  close(original);
  std::string got;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
  close(ends[0]);
  return setUp ? got : "no descriptor limit";
}

// After the quiet start stderr writes where it did before, even where the
// process had no descriptor to spare for keeping it meanwhile: then the
// libraries are left to speak rather than stderr lost for good.
TEST(PlatformSystem, StderrWritesWhereItDidAfterTheQuietStart) {
  EXPECT_EQ(StderrAroundQuietStart(false), "after it\n");
  EXPECT_EQ(StderrAroundQuietStart(true), "in the quiet start\nafter it\n");
}

}  // namespace
