// Module sound, above resources: effects and music. It may use platform,
// core and resources (its entries come from the archives).
//
// Effects and music: short WAV effects in numbered slots and one looping
// tracker module, mixed in software by libmikmod. The library loads only from
// files, so every sound is first written out to a temporary file in the
// user's folder.
#pragma once

#include <cstdint>

struct SAMPLE;
struct MODULE;

constexpr int kSoundSlotCount = 20;
constexpr int kStartupEffectCount = 17;  // start-up fills slots 0 ... 16
constexpr int kMixRate = 11025;
constexpr int kEffectVoices = 4;
constexpr int kMusicChannels = 4;
constexpr int kMusicVolume = 20;  // of 128, while music plays in mode 2

constexpr const char* kTempSampleName = "temp.wav";
constexpr const char* kTempModuleName = "temp.mod";

// 0 no sound at all, 1 effects only, 2 effects and music. 1 until start-up
// applies the player's setting.
extern int32_t activeSoundMode;

// The entry each start-up slot is loaded from ("click.wav" for slot 0, ...).
extern const char* const kSoundEffectNames[kStartupEffectCount];

struct SoundState {
  bool mixerRunning;  // the mixer started; nothing touches it otherwise
  SAMPLE* slots[kSoundSlotCount];
  MODULE* music;       // the loaded module, or none
  int32_t musicTrack;  // -1 before any track was asked for
  // The file writer and the silent output render a fixed buffer per update
  // and have no device to set the pace, so they are fed by the game's clock:
  // time counted in modes 1 and 2, and the samples rendered for it.
  bool feedByClock;
  uint32_t feedMark;
  uint64_t fedMillis;
  uint64_t renderedSamples;
};
extern SoundState Sound;

// Registers the output PlatformAudio() names and the MOD loader, starts the
// mixer (for a device, the first of the platform's audio queue and OSS that
// starts, each tried once; none: silence, said once a run on stderr) and
// empties all slots.
void InitSound();
// 1 if the slot is 0 ... 19 (the entry is loaded into it, or the slot stays
// empty when it is missing or unreadable), else 0.
int LoadSoundEffect(const char* name, int32_t slot);
// Slots 0 ... 16 from their entries, in start-up's order.
void LoadStartupSoundEffects();
void PlaySoundEffect(int32_t slot);
// Values outside 0 ... 2 become 2. Starts no music: callers ask for it.
void SetSoundMode(int32_t mode);
// In mode 2 makes "music<track>.mod" the one that plays; else nothing.
void PlayMusic(int32_t track);
// Once a frame and from long computations: keeps the mixer fed.
void UpdateSound();
// Stops and releases the music and every sample, then the mixer itself.
void ShutdownSound();
