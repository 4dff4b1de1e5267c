// The generator's art modules: each adds its archive entries to the registry.
#pragma once

struct ContentRegistry;

// "dravlen1": the large and small fonts, with sample sheets.
void RegisterFonts(ContentRegistry* registry);
// "dravlen1": backgrounds, title screen, maker's mark, portrait, buttons, list arrows.
void RegisterFrontEndPictures(ContentRegistry* registry);
// "dravlen1": the battle panel's tabs, tick, cross and turn arrows.
void RegisterHudPictures(ContentRegistry* registry);
