/*
 * Defines the maps' registration hook as a no-op: the registry stays untouched.
 */
#include "art/modules.h"
#include "registry.h"

void RegisterMaps(ContentRegistry*) {}
