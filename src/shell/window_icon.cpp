#include "shell/window_icon.h"

#include "platform/platform.h"
#include "resources/image.h"

int SetWindowIcon() {
  // Kept apart from the buffers start-up reserves: the game's memory plan
  // knows nothing of a desktop icon.
  static uint16_t pixels[kIconSize * kIconSize];
  if (!LoadImage(kIconEntry, kIconSize, kIconSize, pixels)) return 0;
  PlatformSetIcon(pixels, kIconSize, kIconSize, kIconKey);
  return 1;
}
