/*
 * Turns the running game's state into one JSON line, or its landscape into bytes, and hands either
 * to the platform as a script's file. The JSON starts from the battle's own object, which is
 * reopened so that the fields of the screen, settings, camera and shop can follow inside it. The
 * values are read straight from the game's globals at the moment of the call, and nothing is kept
 * between calls.
 */
#include "shell/reports.h"

#include <vector>

#include "battle/battle_json.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "frontend/shop.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "terrain/terrain_file.h"
#include "view/billboards.h"
#include "view/camera.h"
#include "view/panel.h"

namespace {
struct NamedValue {
  const char* name;
  int64_t value;
};

// Joins the pairs in the order given, so {{"a", 1}, {"b", 2}} gives {"a":1,"b":2} and an empty
// list gives {}. Names go in unescaped, so they must hold no quotes or backslashes. A bool widens
// to int64_t and prints as 1 or 0.
std::string Object(std::initializer_list<NamedValue> values) {
  std::string json = "{";
  for (const NamedValue& v : values) {
    // Only the opening brace makes the size 1, so the first pair gets no comma.
    if (json.size() > 1) json += ",";
    json += "\"" + std::string(v.name) + "\":" + std::to_string(v.value);
  }
  return json + "}";
}

std::string SettingsJson() {
  const GameSettingsRecord& s = GameSettings;
  return Object({{"aiLevel", s.aiLevel},
                 {"soundMode", s.soundMode},
                 {"reserved1", s.reserved1},
                 {"detail", s.detail},
                 {"followProjectiles", s.followProjectiles},
                 {"viewRange", s.viewRange},
                 {"reserved2", s.reserved2},
                 {"opponent", s.opponent},
                 {"teamSizeIndex", s.teamSizeIndex},
                 {"windOn", s.windOn},
                 {"moneyIndex", s.moneyIndex}});
}

// The two pointers say only whether they are set.
std::string CameraJson() {
  const CameraRecord& c = Camera;
  return Object({{"lookX", c.lookX},
                 {"lookY", c.lookY},
                 {"eyeHeight", c.eyeHeight},
                 {"backDistance", c.backDistance},
                 {"yaw", c.yaw},
                 {"horizon", c.horizon},
                 {"viewWidth", c.viewWidth},
                 {"viewHeight", c.viewHeight},
                 {"depthBuffer", c.depthBuffer != nullptr},
                 {"pixels", c.pixels != nullptr}});
}
}  // namespace

// Relies on BattleStateJson ending in its closing brace with at least one field before it, because
// the text added next begins with a comma.
std::string StateReport() {
  std::string json = BattleStateJson();
  json.pop_back();  // the closing brace: the screen's fields follow
  const char* screen = ScreenName(ScreenId);
  // A screen without a name is written as its bare number, so a reader must accept a string or a
  // number here.
  json += ",\"screen\":" + (screen ? "\"" + std::string(screen) + "\"" : std::to_string(ScreenId));
  json += ",\"settings\":" + SettingsJson() + ",\"camera\":" + CameraJson();
  json += ",\"shop\":" + Object({{"shopTop", ShopScreen.shopTop},
                                  {"shopCursor", ShopScreen.shopCursor},
                                  {"shopPending", ShopScreen.shopPending}});
  // The last brace replaces the one taken off above.
  json += ",\"arrowPhase\":" + std::to_string(arrowPhase) + ",\"lockPulse\":" + std::to_string(lockPulse) +
          ",\"minimapPulse\":" + std::to_string(minimapPulse) + ",\"music\":" + std::to_string(Sound.musicTrack) + "}";
  return json;
}

// Any kind other than State writes the terrain.
void WriteScriptReport(PlatformEventType what, const std::string& path) {
  if (what == PlatformEventType::State) {
    const std::string json = StateReport() + "\n";
    PlatformWriteScriptFile(path, json.data(), json.size());
  } else {
    const std::vector<uint8_t> bytes = TerrainFileBytes();
    PlatformWriteScriptFile(path, bytes.data(), bytes.size());
  }
}
