#include "sound/sound.h"

#include <mikmod.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/frame_clock.h"
#include "platform/platform.h"
#include "resources/archive.h"
#include "sound/queue_output.h"

int32_t activeSoundMode = 1;

const char* const kSoundEffectNames[kStartupEffectCount] = {
    "click.wav",    "select.wav",  "bazooka.wav", "bomb.wav",    "explode.wav",   "fireball.wav",
    "grenade.wav",  "laser.wav",   "locker.wav",  "shotgun.wav", "zap.wav",       "teleshoot.wav",
    "teleland.wav", "pain1.wav",   "pain2.wav",   "scream1.wav", "scream2.wav",
};

SoundState Sound = {false, {}, nullptr, -1, false, 0, 0, 0};

namespace {
// Both the file writer and the silent output mix this many bytes per update;
// at 8-bit mono a byte is a sample (2.97 s at 11025 Hz).
constexpr uint64_t kFixedBufferSamples = 32768;

// Start-up order: teleland (12) goes in before teleshoot (11).
const int32_t kStartupEffectOrder[kStartupEffectCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8,
                                                          9, 10, 12, 11, 13, 14, 15, 16};

MDRIVER* SingleDriverFor(PlatformAudioOutput output) {
  return output == PlatformAudioOutput::WavFile ? &drv_wav : &drv_nos;
}

// The outputs a desktop may offer, the likeliest to work first: the
// platform's audio queue (SDL's audio, which reaches PipeWire, PulseAudio and
// ALSA by itself), then OSS. libmikmod's own ALSA output is left out: on a
// machine without a sound card its start aborts the whole program inside the
// system's sound library. A browser has the page's queue alone.
MDRIVER* const* DeviceDrivers() {
#ifdef DRAVLENS_WEB
  static MDRIVER* const drivers[] = {QueueOutputDriver(), nullptr};
#else
  static MDRIVER* const drivers[] = {QueueOutputDriver(), &drv_oss, nullptr};
#endif
  return drivers;
}

// libmikmod keeps its driver and loader lists for the whole process. A
// driver registered again is skipped; a loader registered again would link
// the list into a loop, so the MOD loader goes in only when it is not listed.
void RegisterOutput(PlatformAudioOutput output) {
  if (output == PlatformAudioOutput::Device) {
    for (MDRIVER* const* driver = DeviceDrivers(); *driver; ++driver) MikMod_RegisterDriver(*driver);
    return;
  }
  MDRIVER* driver = SingleDriverFor(output);
  MikMod_RegisterDriver(driver);
  md_device = static_cast<UWORD>(MikMod_DriverFromAlias(driver->Alias));
}

void RegisterModLoader() {
  CHAR* loaders = MikMod_InfoLoader();
  bool listed = loaders && std::strstr(loaders, "MOD (31 instruments)");
  MikMod_free(loaders);
  if (!listed) MikMod_RegisterLoader(&load_mod);
}

// Starts the driver md_device names, once: a driver that failed may be left
// half open, and starting it again can abort inside the system's sound
// library.
bool StartDriver(const std::string& parameters) {
  PlatformQuietLibraries(true);
  const bool failed = MikMod_Init(parameters.c_str()) != 0;
  PlatformQuietLibraries(false);
  if (failed) return false;
  // A failure here has already closed the library down.
  if (MikMod_SetNumVoices(-1, kEffectVoices)) return false;
  if (MikMod_EnableOutput()) {
    MikMod_Exit();
    return false;
  }
  return true;
}

// The first device output that starts, or none: the game then plays silently.
bool StartMixer(PlatformAudioOutput output, const std::string& parameters) {
  if (output != PlatformAudioOutput::Device) return StartDriver(parameters);
  for (MDRIVER* const* driver = DeviceDrivers(); *driver; ++driver) {
    md_device = static_cast<UWORD>(MikMod_DriverFromAlias((*driver)->Alias));
    if (md_device != 0 && StartDriver(parameters)) return true;
  }
  return false;
}

// A desktop whose sound cannot be opened is told so, once a run: the game
// goes on silently, and a player would otherwise look for a fault in it.
void SayNoDevice() {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "dravlens: no sound device could be opened; playing without sound\n");
}

void ReleaseMusic() {
  if (!Sound.music) return;
  Player_Free(Sound.music);
  Sound.music = nullptr;
}

void ReleaseSlot(int32_t slot) {
  if (!Sound.slots[slot]) return;
  Sample_Free(Sound.slots[slot]);
  Sound.slots[slot] = nullptr;
}

// libmikmod hands back a sample even when the mixer holds no data for it: a
// WAV cut short of what its data chunk claims gets handle -1, which playing
// or freeing takes from before the mixer's table; an empty one keeps handle
// 0, another effect's, whose data freeing it would free. Such a sample is let
// go here, only its own record freed, and the effect is missing (silent).
SAMPLE* LoadedOrNone(SAMPLE* sample) {
  if (!sample || (sample->handle >= 0 && sample->length > 0)) return sample;
  MikMod_free(sample);
  return nullptr;
}

// Renders whole buffers until the recording covers the time counted so far,
// so its length follows the game's clock (real or virtual) rather than the
// number of frames.
void FeedByClock() {
  uint32_t now = GetTicks();
  Sound.fedMillis += now - Sound.feedMark;
  Sound.feedMark = now;
  uint64_t due = Sound.fedMillis * kMixRate / 1000;
  while (Sound.renderedSamples < due) {
    MikMod_Update();
    Sound.renderedSamples += kFixedBufferSamples;
  }
}
}  // namespace

void InitSound() {
  if (Sound.mixerRunning) ShutdownSound();
  std::string wavPath;
  PlatformAudioOutput output = PlatformAudio(&wavPath);
  RegisterOutput(output);
  RegisterModLoader();
  md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;  // 8-bit mono, no interpolation
  md_mixfreq = kMixRate;
  // The file writer takes its output name as a driver parameter.
  std::string parameters = output == PlatformAudioOutput::WavFile ? "file=" + wavPath : "";
  Sound = SoundState{false, {}, nullptr, -1, false, 0, 0, 0};
  Sound.mixerRunning = StartMixer(output, parameters);
  if (output == PlatformAudioOutput::Device && !Sound.mixerRunning) SayNoDevice();
  md_reverb = 0;
  md_pansep = 128;
  Sound.feedByClock = md_driver == &drv_nos || md_driver == &drv_wav;
  Sound.feedMark = GetTicks();
}

int LoadSoundEffect(const char* name, int32_t slot) {
  if (slot < 0 || slot >= kSoundSlotCount) return 0;
  ReleaseSlot(slot);
  std::string path = PlatformUserPath(kTempSampleName);
  if (!ExtractEntry(name, path.c_str())) return 1;
  if (Sound.mixerRunning) Sound.slots[slot] = LoadedOrNone(Sample_Load(path.c_str()));
  return 1;
}

void LoadStartupSoundEffects() {
  for (int32_t slot : kStartupEffectOrder) LoadSoundEffect(kSoundEffectNames[slot], slot);
}

void PlaySoundEffect(int32_t slot) {
  if (slot < 0 || slot >= kSoundSlotCount || !Sound.slots[slot] || activeSoundMode == 0) return;
  Sample_Play(Sound.slots[slot], 0, 0);
}

void SetSoundMode(int32_t mode) {
  if (mode < 0 || mode > 2) mode = 2;
  activeSoundMode = mode;
  // A loaded module keeps running silently, so it goes on where it was.
  if (mode != 2) md_musicvolume = 0;
}

void PlayMusic(int32_t track) {
  if (activeSoundMode != 2) return;
  if (track == Sound.musicTrack) {
    // Already playing: it simply goes on, now audible.
    if (Sound.music) {
      md_musicvolume = kMusicVolume;
      Player_Start(Sound.music);
    }
    return;
  }
  Sound.musicTrack = track;
  ReleaseMusic();
  char name[32];
  std::snprintf(name, sizeof name, "music%d.mod", static_cast<int>(track));
  std::string path = PlatformUserPath(kTempModuleName);
  // A missing or unloadable track leaves silence until another is asked for.
  if (!ExtractEntry(name, path.c_str()) || !Sound.mixerRunning) return;
  Player_Stop();
  Sound.music = Player_Load(path.c_str(), kMusicChannels, 0);
  if (!Sound.music) return;
  Sound.music->wrap = 1;
  md_musicvolume = kMusicVolume;
  Player_Start(Sound.music);
}

void UpdateSound() {
  if (activeSoundMode == 0) {
    // Nothing is mixed, and the silent time is not made up later.
    Sound.feedMark = GetTicks();
    return;
  }
  if (!Sound.mixerRunning) return;
  if (Sound.feedByClock) {
    FeedByClock();
  } else {
    MikMod_Update();
  }
}

void ShutdownSound() {
  if (!Sound.mixerRunning) return;
  Player_Stop();
  ReleaseMusic();
  for (int32_t slot = 0; slot < kSoundSlotCount; ++slot) ReleaseSlot(slot);
  // The mixer goes too: the file writer completes its header, and the
  // desktop's audio device is given back before the window closes.
  MikMod_Exit();
  Sound.mixerRunning = false;
}
