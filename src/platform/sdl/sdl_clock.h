// The desktop's clock and frame wait. The tick count is the monotonic clock's
// milliseconds since the clock was first read, so the moment a frame's
// minimum runs out is known to the nanosecond and the wait can sleep to
// exactly then: no polling, no core kept busy, and a frame ends within the
// sleep's wake-up latency (tens of microseconds) of its minimum.
#pragma once

#include <cstdint>

// Starts the clock (the first reading) unless it has been read already: the
// backend starts it with SDL, so the tick count at start-up, which seeds the
// game's random numbers, still counts the time start-up took. Also asks the
// kernel to wake the calling thread's sleeps on time, not batched.
void SdlClockStart();
// Nanoseconds of the monotonic clock since its first reading.
int64_t SdlClockNanos();
// Milliseconds since the first reading, unsigned 32-bit, wrapping.
uint32_t SdlClockTicks();
// Returns once SdlClockTicks() - mark >= minMillis, having slept to the
// nanosecond at which the tick count reaches mark + minMillis (a `mark` in
// the future counts as long past, as the unsigned difference says). Returns
// how many nanoseconds after that moment it woke (the sleep's own lateness),
// or -1 when the frame was over before the wait began.
int64_t SdlClockWaitFrame(uint32_t mark, uint32_t minMillis);
