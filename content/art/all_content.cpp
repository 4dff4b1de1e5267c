// Every art module of the generator, in the order their entries are made.
#include "art/icons/icons.h"
#include "art/modules.h"
#include "registry.h"

void RegisterAllContent(ContentRegistry* registry) {
  RegisterFonts(registry);
  RegisterFrontEndPictures(registry);
  RegisterHudPictures(registry);
  RegisterWeaponArt(registry);
  RegisterSoldierSprites(registry);
  RegisterWindowIcon(registry);
  RegisterSoundEffects(registry);
  RegisterMusic(registry);
  RegisterLandscapeTextures(registry);
  RegisterMaps(registry);
}
