// "dravlen2": the sound effects, in the order of the game's effect slots.
// Stored as 16-bit mono at the mixer's 11025 Hz: played at its own rate a
// sample is neither resampled nor quantised twice, and the mixer's 8-bit
// output is the only rounding the game hears.
#include <string>

#include "art/modules.h"
#include "art/sounds/effects.h"
#include "registry.h"
#include "wav_writer.h"

namespace {
struct EffectRecipe {
  const char* name;
  sfx::Signal (*make)();
  double peak;  // of full scale: the menus quieter than the battle
};

const EffectRecipe kEffects[] = {
    {"click.wav", sfx::Click, 0.6},        {"select.wav", sfx::Select, 0.7},
    {"bazooka.wav", sfx::Bazooka, 0.9},    {"bomb.wav", sfx::Bomb, 0.97},
    {"explode.wav", sfx::Explode, 0.97},   {"fireball.wav", sfx::Fireball, 0.9},
    {"grenade.wav", sfx::Grenade, 0.95},   {"laser.wav", sfx::Laser, 0.8},
    {"locker.wav", sfx::Locker, 0.6},      {"shotgun.wav", sfx::Shotgun, 0.95},
    {"zap.wav", sfx::Zap, 0.85},           {"teleshoot.wav", sfx::TeleShoot, 0.8},
    {"teleland.wav", sfx::TeleLand, 0.8},  {"pain1.wav", sfx::Pain1, 0.9},
    {"pain2.wav", sfx::Pain2, 0.9},        {"scream1.wav", sfx::Scream1, 0.9},
    {"scream2.wav", sfx::Scream2, 0.9},
};
constexpr int kEffectCount = sizeof kEffects / sizeof kEffects[0];

std::vector<uint8_t> MakeEffect(const EffectRecipe& recipe) {
  std::vector<uint8_t> bytes;
  std::string error;
  EncodeWav(sfx::Finish(recipe.make(), recipe.peak), sfx::kOutRate, 16, &bytes, &error);
  return bytes;
}

Picture DrawCheck() {
  const char* names[kEffectCount];
  for (int i = 0; i < kEffectCount; ++i) names[i] = kEffects[i].name;
  return sfx::DrawSoundsCheck(names, kEffectCount);
}
}  // namespace

void RegisterSoundEffects(ContentRegistry* registry) {
  for (const EffectRecipe& recipe : kEffects) {
    AddBytes(registry, "dravlen2", recipe.name, [recipe] { return MakeEffect(recipe); });
  }
  AddPreview(registry, "sounds-check", DrawCheck);
}
