// The game's seventeen sound effects, each made by its own recipe, and the
// sheet that shows them.
#pragma once

#include "art/sounds/synth.h"
#include "picture.h"

namespace sfx {

// Menus (effects.cpp).
Signal Click();   // the cursor moves: a short wooden tick
Signal Select();  // a choice confirmed: a rising two-note chime

// Weapons (effects.cpp).
Signal Bazooka();    // a rocket leaving the tube: a pop, then a hissing whoosh
Signal Bomb();       // a heavy detonation: crack, deep crunching boom, debris
Signal Explode();    // the common blast: a punchy boom with a rumbling tail
Signal Fireball();   // a shell lobbed off: a soft thump and a roaring flame
Signal Grenade();    // a grenade going off: a hard, dry bang with ringing shrapnel
Signal Laser();      // the beam: a falling, buzzing FM tone
Signal Locker();     // a target locked: two quick rising beeps
Signal Shotgun();    // a shotgun blast: sharp crack, short boom
Signal Zap();        // the Zapper: an electric buzz with crackling arcs
Signal TeleShoot();  // the teleport shell leaving: a rising, warbling sweep
Signal TeleLand();   // arriving: a falling sweep into a bright chime with sparkles

// Soldiers (voices.cpp).
Signal Pain1();    // "ugh"
Signal Pain2();    // "oof"
Signal Scream1();  // a falling "aaah"
Signal Scream2();  // a higher, strained "eeyaaah"

// The sheet of waveforms and spectra of the archived effects
// (preview.cpp); the names are the archive's.
Picture DrawSoundsCheck(const char* const* names, int count);

}  // namespace sfx
