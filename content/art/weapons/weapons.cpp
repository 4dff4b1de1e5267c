// "dravlen1": the weapons' flight pictures, blast sheets and crater masks,
// and their check sheet. The art itself is drawn in flight.cpp,
// blasts.cpp and masks.cpp.
#include "art/weapons/weapons.h"

#include "art/modules.h"
#include "registry.h"

void RegisterWeaponArt(ContentRegistry* registry) {
  // Flight pictures are flat cel-shaded artwork: exact colours, no diffusion.
  PictureFormat sprite;
  sprite.key = 0x001F;
  sprite.keyed = true;
  sprite.dither = false;
  for (int set = 0; set < kFlightSetCount; ++set) {
    AddPicture(registry, "dravlen1", kFlightSets[set].first, sprite, [set] { return DrawFlightPicture(set, 0); });
    if (kFlightSets[set].second) {
      AddPicture(registry, "dravlen1", kFlightSets[set].second, sprite, [set] { return DrawFlightPicture(set, 1); });
    }
  }
  // Blast sheets glow in gradients; black is their transparent colour.
  PictureFormat blast;
  blast.key = 0x0000;
  blast.keyed = true;
  blast.dither = true;
  for (int sheet = 0; sheet < kBlastSheetKinds; ++sheet) {
    AddPicture(registry, "dravlen1", kBlastSheetArt[sheet].name, blast, [sheet] { return DrawBlastSheet(sheet); });
  }
  for (const CraterMask& mask : kCraterMasks) {
    AddBytes(registry, "dravlen1", mask.hole, [&mask] { return MakeCraterMask(mask, false); });
    AddBytes(registry, "dravlen1", mask.burn, [&mask] { return MakeCraterMask(mask, true); });
  }
  AddPreview(registry, "weapons-check", DrawWeaponsCheck);
}
