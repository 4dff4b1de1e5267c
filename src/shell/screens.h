// The screen dispatch: one frame of the screen ScreenId names.
#pragma once

#include <cstdint>

#include "core/screen_id.h"

// Runs one frame of the screen `id` names; a value outside the table runs
// nothing, so the picture stays as it is. Notes `id` as the owner of the
// frame buffer's picture (see FramePictureOwner).
void RunScreenFrame(int32_t id);
