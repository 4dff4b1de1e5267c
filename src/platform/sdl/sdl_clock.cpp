#include "platform/sdl/sdl_clock.h"

#include <cerrno>
#include <ctime>

#include <sys/prctl.h>

namespace {
constexpr int64_t kNanosPerMilli = 1000000;
constexpr int64_t kNanosPerSecond = 1000000000;

int64_t MonotonicNanos() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

int64_t Epoch() {
  static const int64_t epoch = MonotonicNanos();
  return epoch;
}

// Sleeps until the monotonic clock reads `epochNanos` past the epoch; a
// signal cutting the sleep short only sends it back to sleep.
void SleepUntil(int64_t epochNanos) {
  const int64_t at = Epoch() + epochNanos;
  timespec deadline;
  deadline.tv_sec = static_cast<time_t>(at / kNanosPerSecond);
  deadline.tv_nsec = static_cast<long>(at % kNanosPerSecond);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}
}  // namespace

// The kernel may let a sleep run up to the thread's timer slack (50 us by
// default) late to batch wake-ups; the frame's end is worth being exact about.
void SdlClockStart() {
  Epoch();
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

int64_t SdlClockNanos() {
  const int64_t epoch = Epoch();
  return MonotonicNanos() - epoch;
}

uint32_t SdlClockTicks() { return static_cast<uint32_t>(SdlClockNanos() / kNanosPerMilli); }

int64_t SdlClockWaitFrame(uint32_t mark, uint32_t minMillis) {
  int64_t deadline = -1;
  for (;;) {
    const int64_t now = SdlClockNanos();
    const int64_t millis = now / kNanosPerMilli;
    const uint32_t elapsed = static_cast<uint32_t>(millis) - mark;
    if (elapsed >= minMillis) return deadline < 0 ? -1 : now - deadline;
    deadline = (millis + (minMillis - elapsed)) * kNanosPerMilli;
    SleepUntil(deadline);
  }
}
