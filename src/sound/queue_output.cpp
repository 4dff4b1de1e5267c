#include "sound/queue_output.h"

#include <cstdint>
#include <vector>

#include "platform/platform.h"

// libmikmod's software mixer, the one its own drivers fill their output
// with: the library exports it, its header does not declare it.
extern "C" ULONG VC_WriteBytes(SBYTE* buffer, ULONG bytes);

namespace {
struct QueueOutput {
  uint32_t frameBytes = 1;  // one sample for each channel
  uint32_t aheadBytes = 0;  // kQueueAheadMillis of the mix
  std::vector<SBYTE> mix;   // the bytes of one top-up
};
QueueOutput gQueue;

BOOL IsPresent() { return 1; }

int Init() {
  const int channels = (md_mode & DMODE_STEREO) ? 2 : 1;
  const int bits = (md_mode & DMODE_16BITS) ? 16 : 8;
  if (!PlatformOpenAudioQueue(md_mixfreq, channels, bits)) {
    MikMod_errno = MMERR_OPENING_AUDIO;
    return 1;
  }
  gQueue.frameBytes = static_cast<uint32_t>(channels * bits / 8);
  gQueue.aheadBytes = static_cast<uint32_t>(md_mixfreq) * kQueueAheadMillis / 1000 * gQueue.frameBytes;
  if (drv_nos.Init()) {  // the software mixer
    PlatformCloseAudioQueue();
    return 1;
  }
  return 0;
}

void Exit() {
  PlatformCloseAudioQueue();
  drv_nos.Exit();
}

int PlayStart() {
  if (drv_nos.PlayStart()) return 1;
  PlatformPlayAudioQueue(true);
  return 0;
}

void PlayStop() {
  PlatformPlayAudioQueue(false);
  PlatformClearAudioQueue();
  drv_nos.PlayStop();
}

// Tops the queue up to kQueueAheadMillis: what a long frame let the desktop
// play meanwhile is made up now.
void Update() {
  const uint32_t queued = PlatformQueuedAudio();
  if (queued >= gQueue.aheadBytes) return;
  const uint32_t bytes = (gQueue.aheadBytes - queued) / gQueue.frameBytes * gQueue.frameBytes;
  gQueue.mix.resize(bytes);
  const ULONG made = VC_WriteBytes(gQueue.mix.data(), bytes);
  PlatformQueueAudio(gQueue.mix.data(), static_cast<uint32_t>(made));
}

// While the player holds the music still nothing is mixed: the desktop plays
// out what is queued, then silence.
void Pause() {}

MDRIVER MakeDriver() {
  MDRIVER driver = drv_nos;  // the software mixer's voices and samples
  driver.next = nullptr;
  driver.Name = "SDL audio";
  driver.Version = "SDL audio queue, mixed on the game's frames";
  driver.HardVoiceLimit = 0;
  driver.Alias = "sdl";
  driver.CmdLineHelp = nullptr;
  driver.CommandLine = nullptr;
  driver.IsPresent = IsPresent;
  driver.Init = Init;
  driver.Exit = Exit;
  driver.PlayStart = PlayStart;
  driver.PlayStop = PlayStop;
  driver.Update = Update;
  driver.Pause = Pause;
  return driver;
}
}  // namespace

MDRIVER* QueueOutputDriver() {
  static MDRIVER driver = MakeDriver();
  return &driver;
}
