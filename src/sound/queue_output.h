// The desktop's sound as a libmikmod output driver: the mix is made on the
// game's own thread, a little at each MikMod_Update of a frame, and queued to
// the platform's audio queue, which the desktop plays on its own. No other
// thread ever touches the mixer while the game changes voices and music.
#pragma once

#include <cstdint>

#include <mikmod.h>

// How much sound the queue is kept ahead of the desktop: a few 30 ms frames,
// so that a slow frame rarely lets it run dry, yet an effect is heard within
// about a tenth of a second of the frame that started it.
constexpr uint32_t kQueueAheadMillis = 120;

// The driver (alias "sdl", as the desktop's sound goes through SDL): it
// starts when the platform opens its audio queue for libmikmod's md_mixfreq
// and md_mode, and mixes with libmikmod's software mixer. The same driver on
// every call, for libmikmod's driver list.
MDRIVER* QueueOutputDriver();
