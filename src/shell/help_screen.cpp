#include "shell/help_screen.h"

#include <algorithm>
#include <vector>

#include "battle/battle_state.h"
#include "core/display.h"
#include "core/frame_clock.h"
#include "core/screen_id.h"
#include "frontend/shop.h"
#include "platform/platform.h"
#include "resources/font.h"
#include "shell/help_pages.h"
#include "shell/net_game.h"
#include "sound/sound.h"

namespace {
// A page covers the whole picture; no page pixel has this colour (a dimmed
// pixel's top bits are clear, the text's colours are others).
constexpr uint16_t kHelpKey = 0xF81F;
constexpr uint32_t kHelpFrameMillis = 30;

struct HelpState {
  bool showing = false;
  bool closing = false;  // closes once this frame has waited out its time
  int page = 0;
  std::vector<HelpPage> pages;
  std::vector<uint16_t> picture;  // the game's, as the help key found it
};
HelpState gHelp;

void ShowPage() {
  std::vector<uint16_t> page(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  DrawHelpPage(gHelp.pages[static_cast<size_t>(gHelp.page)], gHelp.page, static_cast<int>(gHelp.pages.size()),
               gHelp.picture.data(), page.data());
  PlatformSetOverlay(page.data(), kHelpKey);
}

// Left and Right turn the pages; any other key closes them.
void TakeKey(const PlatformEvent& event) {
  const int step = event.type != PlatformEventType::PortKey ? 0
                   : event.key == GameKey::Left          ? -1
                   : event.key == GameKey::Right         ? 1
                                                         : 0;
  if (step == 0) {
    gHelp.closing = true;
    return;
  }
  const int last = static_cast<int>(gHelp.pages.size()) - 1;
  gHelp.page = std::clamp(gHelp.page + step, 0, last);
  ShowPage();
}

void Close() {
  gHelp = HelpState{};
  PlatformSetOverlay(nullptr, 0);
  PlatformHoldGame(false);
}
}  // namespace

int32_t HelpWeapon() {
  if (ScreenId == Screen::Shop) return ShopCursorWeapon();
  const int32_t weapon = BattleState.currentWeapon;
  return ScreenId == Screen::Battle && weapon >= 0 && weapon < kWeaponCount ? weapon : -1;
}

void OpenHelpIfAsked() {
  if (!TakeHelpAsked() || gHelp.showing || PlatformIsReplay() || NetGameRunning() || PlatformHasOverlay()) return;
  const uint16_t* picture = GetFrameBuffer();
  if (!picture || !LargeFont) return;
  gHelp.showing = true;
  gHelp.pages = HelpPages(HelpWeapon());
  gHelp.picture.assign(picture, picture + kFramePixels);
  PlatformHoldGame(true);
  ShowPage();
}

bool HelpShowing() { return gHelp.showing; }

int HelpPageShown() { return gHelp.showing ? gHelp.page : -1; }

int HelpPageCount() { return static_cast<int>(gHelp.pages.size()); }

bool RunHelpFrame() {
  PlatformBeginFrame();
  UpdateSound();
  PresentFrame();
  PlatformPumpEvents();
  PlatformEvent event;
  while (PlatformNextEvent(&event)) {
    const bool port = event.type == PlatformEventType::PortKey || event.type == PlatformEventType::Help;
    if (port) TakeKey(event); else HandlePlatformEvent(event);
  }
  if (QuitRequested()) {
    Close();
    return false;
  }
  PlatformWaitFrame(FrameMark(), kHelpFrameMillis);
  // The game's next frame is measured from here: the pages' time is not its.
  MarkFrameTime();
  if (gHelp.closing) Close();
  return true;
}
