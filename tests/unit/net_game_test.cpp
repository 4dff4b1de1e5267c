// The pieces of a network game below the link: the platform's say over a
// frame's keys, what the host decides for both sides, who is in control,
// and what a refused join names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "core/screen_id.h"
#include "platform/platform.h"
#include "shell/net_game.h"
#include "png_read.h"
#include "temp_folder.h"

namespace {
std::vector<PlatformEvent> gSeen;  // what the hook was handed, frame after frame
// Counted apart from gSeen, since a call that hands over no keys would leave gSeen as it was.
int gHookCalls = 0;

// Keeps nothing of this side's keys and delivers a B instead.
void ReplaceWithB(std::vector<PlatformEvent>* keys) {
  ++gHookCalls;
  // Copied before the clear, and appended rather than replaced: after two frames gSeen[0] is frame
  // 0's key, and gSeen[1] and gSeen[2] are frame 1's.
  gSeen.insert(gSeen.end(), keys->begin(), keys->end());
  keys->clear();
  PlatformEvent b;
  b.type = PlatformEventType::KeyDown;
  b.key = GameKey::B;
  keys->push_back(b);
}

// Runs one pump and then drains the event queue, so the result is what that single pump delivered
// and nothing is left over for the next call.
std::vector<PlatformEvent> Pump() {
  PlatformPumpEvents();
  std::vector<PlatformEvent> events;
  PlatformEvent event;
  while (PlatformNextEvent(&event)) events.push_back(event);
  return events;
}

class FrameKeysHook : public ::testing::Test {
 protected:
  void SetUp() override {
    // The number in front is the frame: frame 0 has one key and one check, frame 1 has two keys,
    // so the tests can count what went through the hook and what went past it.
    home.Write("script.txt", "0 down A\n0 expect Splash\n1 up A\n1 down UP\n");
    PlatformOptions options;
    options.headless = true;
    options.homeDir = home.path;
    options.scriptPath = home.File("script.txt");
    options.screenNames = AllScreenNames();
    ASSERT_EQ(PlatformInit(options), 0);
    // The hook's records are globals and outlast a test, so they are reset before the next one
    // counts.
    gSeen.clear();
    gHookCalls = 0;
  }
  void TearDown() override { PlatformShutdown(); }
  TempFolder home;
};

TEST_F(FrameKeysHook, TheHookHasAFramesKeysAtItsFirstPumpAndTheRestPasses) {
  PlatformSetFrameKeysHook(ReplaceWithB);
  EXPECT_TRUE(Pump().empty());  // start-up's pump is no frame's
  EXPECT_EQ(gHookCalls, 0);
  PlatformBeginFrame();
  const std::vector<PlatformEvent> first = Pump();
  // The B that took the place of A, then the Expect, which went past the hook: gSeen below holds A
  // alone.
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].type, PlatformEventType::KeyDown);
  EXPECT_EQ(first[0].key, GameKey::B);
  EXPECT_EQ(first[1].type, PlatformEventType::Expect);  // a script's check stays this side's
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(gSeen[0].key, GameKey::A);
  EXPECT_TRUE(Pump().empty());  // a later pump of the frame delivers nothing
  EXPECT_EQ(gHookCalls, 1);
  PlatformBeginFrame();
  // Frame 1's two keys go into the hook and one B comes out, so a single event arrives while gSeen
  // grows from one to three.
  EXPECT_EQ(Pump().size(), 1u);
  ASSERT_EQ(gSeen.size(), 3u);
  EXPECT_EQ(gSeen[1].type, PlatformEventType::KeyUp);
  EXPECT_EQ(gSeen[2].key, GameKey::Up);
  // Taken out by hand, because the test without a hook counts on none being set.
  PlatformSetFrameKeysHook(nullptr);
}

TEST(FrameKeysHookQuit, AWaitingHookLearnsOfAClosedWindowAndTheQuitStaysForTheGame) {
  TempFolder home;
  // The quit belongs to frame 1, so it takes the second PlatformBeginFrame to bring it up; the
  // fixture's script has no quit, hence the setup of its own here.
  home.Write("script.txt", "1 quit\n");
  PlatformOptions options;
  options.headless = true;
  options.homeDir = home.path;
  options.scriptPath = home.File("script.txt");
  options.screenNames = AllScreenNames();
  ASSERT_EQ(PlatformInit(options), 0);
  PlatformBeginFrame();
  EXPECT_FALSE(PlatformQuitPending());
  PlatformBeginFrame();
  EXPECT_TRUE(PlatformQuitPending());
  EXPECT_TRUE(PlatformQuitPending());  // asked again: still there
  PlatformEvent event;
  // No pump is called in this test: once PlatformQuitPending has said yes, the quit is already
  // queued, and it is delivered exactly once.
  ASSERT_EQ(PlatformNextEvent(&event), 1);
  EXPECT_EQ(event.type, PlatformEventType::Quit);
  EXPECT_EQ(PlatformNextEvent(&event), 0);
  PlatformShutdown();
}

TEST_F(FrameKeysHook, WithoutAHookTheScriptsKeysArriveAsEver) {
  PlatformBeginFrame();
  const std::vector<PlatformEvent> first = Pump();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].key, GameKey::A);
  EXPECT_EQ(gHookCalls, 0);
}

TEST_F(FrameKeysHook, TheHostsSeedSettingsAndSaveStandInForThisSidesOwn) {
  int32_t values[kScriptSettingsCount];
  // Both calls answer false until a session hands over values, so the true answers further down
  // come from the two setters.
  EXPECT_FALSE(PlatformScriptSettings(values));
  uint32_t seed = 0;
  EXPECT_FALSE(PlatformFixedSeed(&seed));
  const int32_t host[kScriptSettingsCount] = {1, 2, 3, 4, 5, 6, 7, 0, 2, 1, 4};
  PlatformSetSessionSettings(host);
  PlatformSetSessionSeed(77);
  ASSERT_TRUE(PlatformScriptSettings(values));
  EXPECT_TRUE(std::equal(values, values + kScriptSettingsCount, host));
  ASSERT_TRUE(PlatformFixedSeed(&seed));
  EXPECT_EQ(seed, 77u);
  // The alias redirects this one name, within the same user folder; settings.dat keeps its own
  // path.
  PlatformSetUserFileAlias("savegame.dat", kNetSaveFileName);
  EXPECT_EQ(PlatformUserPath("savegame.dat"), PlatformUserFolder() + kNetSaveFileName);
  EXPECT_EQ(PlatformUserLookupPath("settings.dat"), PlatformUserFolder() + "settings.dat");
  // Two nulls take the alias away, and savegame.dat leads to this side's own save again.
  PlatformSetUserFileAlias(nullptr, nullptr);
  EXPECT_EQ(PlatformUserPath("savegame.dat"), PlatformUserFolder() + "savegame.dat");
}

// The port's words over the picture are the window's alone: a headless
// shot is the game's picture as it was presented.
TEST(PortOverlay, AHeadlessShotIsTheGamesPictureAlone) {
  TempFolder home;
  PlatformOptions options;
  options.headless = true;
  options.homeDir = home.path;
  options.shots.emplace_back(0, home.File("shot.png"));
  ASSERT_EQ(PlatformInit(options), 0);
  // Pixels are 16-bit RGB565: 0xFFFF is white and 0x001F pure blue, so the red byte of the first
  // pixel tells the two pictures apart, 0 for the game's and 255 for the words'.
  const std::vector<uint16_t> words(kScreenWidth * kScreenHeight, 0xFFFF), game(kScreenWidth * kScreenHeight, 0x001F);
  PlatformSetOverlay(words.data(), 0x0000);
  EXPECT_TRUE(PlatformHasOverlay());
  PlatformPresent(game.data());
  PlatformBeginFrame();
  PlatformPumpEvents();
  PlatformSetOverlay(nullptr, 0);
  EXPECT_FALSE(PlatformHasOverlay());
  PlatformShutdown();
  RgbImage shot;
  ASSERT_TRUE(ReadPng(home.File("shot.png"), &shot));
  ASSERT_EQ(shot.rgb.size(), 3u * kScreenWidth * kScreenHeight);
  EXPECT_EQ(shot.rgb[0], 0);
  EXPECT_EQ(shot.rgb[2], 255);  // blue, the game's, not the words' white
}

TEST(NetGameControl, BluesShopAndTurnsAreTheGuestsAndTheRestTheHosts) {
  struct Row {
    int32_t screen, team;
    bool blue;
  };
  // Screen and team must both fit: Blue in a menu gives false just as Red in the shop does.
  const Row rows[] = {
      {Screen::Shop, Team::Blue, true},      {Screen::Battle, Team::Blue, true},
      {Screen::Shop, Team::Red, false},      {Screen::Battle, Team::Red, false},
      {Screen::MainMenu, Team::Blue, false}, {Screen::MapSelect, Team::Blue, false},
      {Screen::FadeToMenu, Team::Blue, false}, {Screen::Settings, Team::Blue, false},
  };
  for (const Row& row : rows) EXPECT_EQ(BluesKeysPlay(row.screen, row.team), row.blue) << row.screen << " " << row.team;
}

TEST(NetGameControl, ARefusedJoinNamesWhatDiffers) {
  // Four digests of eight bytes, one a slot: byte 3 falls in slot 3 / 8 = 0 and byte 17 in slot 17
  // / 8 = 2.
  const std::vector<uint8_t> data(32, 1);
  std::vector<uint8_t> pack = data, archive = data;
  pack[3] = 9;       // slot 0: a player's pack
  archive[17] = 9;   // slot 2: dravlen2
  struct Row {
    uint16_t protocol;
    const char* version;
    const std::vector<uint8_t>* guestData;
    const char* says;  // empty: joined
  };
  // The host stays at protocol 1, version V1.0 0.1.0 and data; each row after the first departs
  // from that in one point, so its sentence can come from that check alone.
  const Row rows[] = {
      {1, "V1.0 0.1.0", &data, ""},
      {2, "V1.0 0.1.0", &data, "the network protocol differs (host 1, guest 2)"},
      {1, "V1.0 0.2.0", &data, "the game's version differs (host V1.0 0.1.0, guest V1.0 0.2.0)"},
      {1, "V1.0 0.1.0", &pack, "the player's pack Graph/dravlen.idx differs between host and guest"},
      {1, "V1.0 0.1.0", &archive, "the game's data Graph/dravlen2.idx differs between host and guest"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(JoinMismatch(1, "V1.0 0.1.0", data, row.protocol, row.version, *row.guestData), row.says);
  }
  // Protocol, version and the eight bytes present all agree with the host's, so the missing length
  // is the one reason left to refuse.
  EXPECT_FALSE(JoinMismatch(1, "v", data, 1, "v", std::vector<uint8_t>(8, 1)).empty());  // too few digests
}
}  // namespace
