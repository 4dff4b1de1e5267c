// The desktop's sound: one SDL audio device fed from a queue, which SDL's
// own thread drains; the game's thread alone mixes and queues.
#include <cstdint>

#include "platform/backend.h"
#include "platform/sdl/sdl_library.h"

namespace {
constexpr Uint16 kDeviceSamples = 512;  // SDL's buffer, in sample frames
SDL_AudioDeviceID gDevice = 0;
}  // namespace

int SdlOpenAudioQueue(int rate, int channels, int bits) {
  if (gDevice != 0) SdlCloseAudioQueue();
  if (!SdlLoad() || Sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = bits == 16 ? AUDIO_S16SYS : AUDIO_U8;
  wanted.channels = static_cast<Uint8>(channels);
  wanted.samples = kDeviceSamples;
  // No changes allowed: SDL converts to whatever the device takes.
  gDevice = Sdl().OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (gDevice != 0) return 1;
  Sdl().QuitSubSystem(SDL_INIT_AUDIO);
  return 0;
}

void SdlPlayAudioQueue(bool play) {
  if (gDevice != 0) Sdl().PauseAudioDevice(gDevice, play ? 0 : 1);
}

uint32_t SdlQueuedAudio() { return gDevice != 0 ? Sdl().GetQueuedAudioSize(gDevice) : 0; }

void SdlQueueAudio(const void* bytes, uint32_t count) {
  if (gDevice != 0) Sdl().QueueAudio(gDevice, bytes, count);
}

void SdlClearAudioQueue() {
  if (gDevice != 0) Sdl().ClearQueuedAudio(gDevice);
}

void SdlCloseAudioQueue() {
  if (gDevice == 0) return;
  Sdl().CloseAudioDevice(gDevice);
  gDevice = 0;
  Sdl().QuitSubSystem(SDL_INIT_AUDIO);
}
