// The generator's art modules: each adds its archive entries to the registry.
#pragma once

struct ContentRegistry;

// "dravlen1": the large and small fonts, with sample sheets.
void RegisterFonts(ContentRegistry* registry);
// "dravlen1": backgrounds, title screen, maker's mark, portrait, buttons, list arrows.
void RegisterFrontEndPictures(ContentRegistry* registry);
// "dravlen1": the battle panel's tabs, tick, cross and turn arrows.
void RegisterHudPictures(ContentRegistry* registry);
// "dravlen1": the weapons' flight pictures, blast sheets and crater masks.
void RegisterWeaponArt(ContentRegistry* registry);
// "dravlen1": the two soldier sprite sets, with their check sheet.
void RegisterSoldierSprites(ContentRegistry* registry);
// "dravlen2": the sound effects.
void RegisterSoundEffects(ContentRegistry* registry);
// "dravlen2": the nine tunes.
void RegisterMusic(ContentRegistry* registry);
// "dravlen3": landscape tiles, water tiles and skies.
void RegisterLandscapeTextures(ContentRegistry* registry);
// "dravlen3": the map libraries.
void RegisterMaps(ContentRegistry* registry);
