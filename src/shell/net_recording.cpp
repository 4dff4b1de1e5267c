// --record in a network game: the whole game as a script a headless replay
// plays back, both players' keys as this side got them.
#include <cstdio>

#include "core/frame_clock.h"
#include "shell/net_game_internal.h"

namespace NetPlay {
// The saved game both sides start with goes in too (the guest has the
// host's, or none), so the replay resumes the same battle in any home.
void RecordStart(uint32_t seed, const int32_t settings[kScriptSettingsCount], const NetMessage& welcome) {
  if (gNet.recordPath.empty()) return;
  gNet.record = "# a network game, both players' keys\nseed " + std::to_string(seed) + "\nsettings";
  for (int i = 0; i < kScriptSettingsCount; ++i) gNet.record += " " + std::to_string(settings[i]);
  gNet.record += "\n";
  gNet.record += ScriptSaveLine(welcome.saveKind != NetSave::None, welcome.save.data(), welcome.save.size());
  gNet.recordedMillis = 30;
}

// A frame as a replay gives it: its length is the one the frame before
// lasted, so an `ms` line at that frame.
void RecordFrame(uint32_t frame, const std::vector<PlatformEvent>& keys) {
  if (gNet.recordPath.empty()) return;
  if (frame > 0 && FrameMillis != gNet.recordedMillis) {
    gNet.record += std::to_string(frame - 1) + " ms " + std::to_string(FrameMillis) + "\n";
    gNet.recordedMillis = FrameMillis;
  }
  for (const PlatformEvent& key : keys) {
    gNet.record += std::to_string(frame) + (key.type == PlatformEventType::KeyDown ? " down " : " up ") +
                   GameKeyName(key.key) + "\n";
  }
}

// The recording ends where the network game did (a replay stops at the
// start of `quitFrame`), as the window's recording ends where it closed.
void RecordEnd(uint32_t quitFrame) {
  if (gNet.recordPath.empty() || gNet.record.empty()) return;
  gNet.record += std::to_string(quitFrame) + " quit\n";
  if (!PlatformWriteWholeFile(gNet.recordPath.c_str(), gNet.record.data(), gNet.record.size())) {
    std::fprintf(stderr, "dravlens: cannot write the recording %s\n", gNet.recordPath.c_str());
  }
  gNet.record.clear();
}
}  // namespace NetPlay
