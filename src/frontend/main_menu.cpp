#include "frontend/main_menu.h"

int32_t resumeState = -1;
