/*
 * RegisterSoundEffects does nothing here: its empty body ignores the registry passed in.
 */
#include "art/modules.h"
#include "registry.h"

void RegisterSoundEffects(ContentRegistry*) {}
