#include "shell/port_notice.h"

#include <algorithm>

#include "core/frame_clock.h"
#include "platform/platform.h"
#include "resources/font.h"

namespace {
constexpr uint16_t kNoticeKey = 0xF81F;  // the game's picture shows through
constexpr uint16_t kNoticeBand = 0x0000, kNoticeText = 0xFFFF, kNoticeTitle = 0xFFE0;
// How long an ending's message stays over the game, in the frames' own
// lengths (menu frames are shorter).
constexpr int32_t kNoticeMillis = 6000;
int32_t gNoticeMillis = 0;

// Once a frame after the network game ended: the message goes after a while.
void CountNotice(std::vector<PlatformEvent>*) {
  // A frame that waited long for the peer that went counts as a short one.
  gNoticeMillis -= std::min<int32_t>(FrameMillis, 100);
  if (gNoticeMillis > 0) return;
  PlatformSetOverlay(nullptr, 0);
  PlatformSetFrameKeysHook(nullptr);
}

}  // namespace

// Lines of text on a dark band across the middle, the first in yellow, in
// the game's small font; nothing headless, or before the fonts are there.
void ShowNotice(const std::vector<std::string>& lines) {
  if (PlatformIsHeadless() || !LargeFont) return;
  std::vector<uint16_t> picture(static_cast<size_t>(kScreenWidth) * kScreenHeight, kNoticeKey);
  const int top = 110 - static_cast<int>(lines.size()) * 9 - 4;
  const int bottom = 110 + static_cast<int>(lines.size()) * 9 + 4;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) picture[static_cast<size_t>(y) * kScreenWidth + x] = kNoticeBand;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = lines[i].substr(0, kScreenWidth / 6);
    const int x = (kScreenWidth - 6 * static_cast<int>(line.size())) / 2;
    DrawSmallText(line.c_str(), x, top + 4 + 18 * static_cast<int>(i), i == 0 ? kNoticeTitle : kNoticeText,
                  picture.data());
  }
  PlatformSetOverlay(picture.data(), kNoticeKey);
}

// Shows an ending's message over the game for a while (the hook only counts
// frames: every key is this side's own again).
void ShowEnding(const std::vector<std::string>& lines) {
  if (PlatformIsHeadless()) return;
  ShowNotice(lines);
  gNoticeMillis = kNoticeMillis;
  PlatformSetFrameKeysHook(CountNotice);
}

