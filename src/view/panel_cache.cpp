/*
 * Defines the panel picture's pointer; while it is null, DrawPanel draws nothing.
 */
#include "view/panel_cache.h"

uint16_t* PanelCache = nullptr;
