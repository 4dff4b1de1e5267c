// The soak's last word when the process dies of a fault (a sanitizer's
// report, or a fatal signal in a build without sanitizers): the frame that
// was running and the seed, so the same run can be made to stop there.
#pragma once

#include <cstdint>

// Arms the last word; call once, before the first frame.
void InstallCrashNote();
// The frame about to run and the run's seed, as the last word will say them.
void SetCrashNote(long frame, uint32_t seed);
