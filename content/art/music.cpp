/*
 * Leaves the registry untouched: the music registration has an empty body.
 */
#include "art/modules.h"
#include "registry.h"

void RegisterMusic(ContentRegistry*) {}
