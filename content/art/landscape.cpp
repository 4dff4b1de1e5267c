/*
 * Supplies a landscape registration step that adds no pictures.
 */
#include "art/modules.h"
#include "registry.h"

// The registry stays unnamed because it is never read.
void RegisterLandscapeTextures(ContentRegistry*) {}
