/*
 * Checks that the millisecond ticks agree with the nanosecond clock, and that the frame wait lasts
 * until a given time after a mark. The tests run against real time, so they compare bounds rather
 * than exact readings.
 */
#include "platform/sdl/sdl_clock.h"

#include <gtest/gtest.h>

namespace {
constexpr int64_t kNanosPerMilli = 1000000;

TEST(SdlClock, TicksAreTheClocksWholeMilliseconds) {
  for (int i = 0; i < 1000; ++i) {
    const int64_t before = SdlClockNanos();
    const uint32_t ticks = SdlClockTicks();
    const int64_t after = SdlClockNanos();
    ASSERT_LE(before, after);
    ASSERT_GE(ticks, static_cast<uint32_t>(before / kNanosPerMilli));
    ASSERT_LE(ticks, static_cast<uint32_t>(after / kNanosPerMilli));
  }
}

TEST(SdlClock, FrameWaitReturnsOnceTheMinimumHasPassed) {
  for (uint32_t minimum = 1; minimum <= 4; ++minimum) {
    for (uint32_t late = 0; late < 2; ++late) {
      const uint32_t mark = SdlClockTicks() - late;  // a mark taken a little before
      SdlClockWaitFrame(mark, minimum);
      // Unsigned subtraction gives the elapsed time even if the tick counter wraps.
      EXPECT_GE(SdlClockTicks() - mark, minimum) << minimum << " " << late;
    }
  }
  const uint32_t now = SdlClockTicks();
  EXPECT_GE(SdlClockWaitFrame(now, 20), 0) << "it slept, so it woke at or after the frame's end";
  EXPECT_GE(SdlClockTicks() - now, 20u);
  // This frame ended about 20 ms ago, and -1 reports that there was nothing to wait for.
  const uint32_t past = SdlClockTicks() - 50;  // already over: no wait
  EXPECT_EQ(SdlClockWaitFrame(past, 30), -1);
  EXPECT_GE(SdlClockTicks() - past, 30u);
}
}  // namespace
