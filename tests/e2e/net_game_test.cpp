// Network games on loopback, headless: a host and a guest, each with its own
// script, play one battle to the same end as one process playing both
// scripts' keys, over a clean link and through one that loses, repeats,
// delays and reorders datagrams; a guest with other data is refused on both
// sides; a guest that dies mid-battle leaves the host with a saved battle it
// resumes; spectators beyond the game's limit are refused.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "json_read.h"
#include "platform/net/net.h"
#include "platform/net/net_message.h"
#include "run_process.h"
#include "temp_folder.h"
#include "udp_relay.h"

namespace {
// Human against human, one soldier a team, 5000 money, no wind.
std::string SettingsFile(int32_t aiLevel = 2, int32_t detail = 70, int32_t opponent = 0, int32_t teamSizeIndex = 0) {
  const int32_t fields[11] = {aiLevel, 2, 0, detail, 0, 2, 0, opponent, teamSizeIndex, 0, 2};
  return std::string(reinterpret_cast<const char*>(fields), sizeof fields);
}

enum class Side { Red, Blue };

// One battle's keys as three scripts: all of them (what one process plays
// hot-seat), the host's (Red's keys, and at each of Blue's a START that must
// be ignored) and the guest's (the other way round). Lines that are no keys
// go into all three.
struct Duel {
  std::ostringstream all, host, guest;
  long frame = 0;
  void Key(Side side, const std::string& what, long at) {
    all << at << " " << what << "\n";
    (side == Side::Red ? host : guest) << at << " " << what << "\n";
    (side == Side::Red ? guest : host) << at << " tap START\n";
  }
  Duel& Tap(Side side, const char* key, int times = 1) {
    for (int i = 0; i < times; ++i, frame += 4) Key(side, std::string("tap ") + key, frame);
    return *this;
  }
  Duel& Hold(Side side, const char* key, int frames) {
    Key(side, std::string("down ") + key, frame);
    Key(side, std::string("up ") + key, frame + frames);
    frame += frames + 2;
    return *this;
  }
  Duel& Wait(long frames) {
    frame += frames;
    return *this;
  }
  // Both sides press the help key, which does nothing in a network game
  // (one side cannot pause the other's); the one process has no such key.
  Duel& Help() {
    for (std::ostringstream* script : {&host, &guest}) *script << frame << " help\n";
    return *this;
  }
  Duel& Line(const std::string& command) {
    for (std::ostringstream* script : {&all, &host, &guest}) *script << frame << " " << command << "\n";
    return *this;
  }
};

class NetGame : public ::testing::Test {
 protected:
  void SetUp() override {
    port = FreeLoopbackUdpPort();
    ASSERT_GT(port, 0);
    hostHome.Write("settings.dat", SettingsFile());
    // The guest's own settings differ everywhere a battle shows them.
    guestHome.Write("settings.dat", SettingsFile(0, 30, 1, 3));
  }
  std::vector<std::string> HostArgs(const std::string& script, bool battle = true) {
    std::vector<std::string> args = {DRAVLENS_GAME, "--headless", "--home", hostHome.path, "--seed", "3",
                                     "--host", "127.0.0.1:" + std::to_string(port), "--script", hostHome.File(script)};
    if (battle) args.insert(args.end(), {"--battle", "1"});
    return args;
  }
  // The guest joins the host's port, or another (a relay's) in front of it.
  std::vector<std::string> GuestArgs(const std::string& script, int joinPort = -1) {
    return {DRAVLENS_GAME, "--headless", "--home", guestHome.path, "--join",
            "127.0.0.1:" + std::to_string(joinPort > 0 ? joinPort : port),
            "--script", guestHome.File(script)};
  }
  // Both sides, the guest started once the host waits; each must end within
  // the limit.
  void PlayBoth(const std::vector<std::string>& hostArgs, const std::vector<std::string>& guestArgs) {
    ASSERT_TRUE(host.Start(hostArgs, hostHome.path, hostHome.File("out.txt")));
    ASSERT_TRUE(AwaitOutput(host, "waiting for a player")) << host.Output();
    ASSERT_TRUE(guest.Start(guestArgs, guestHome.path, guestHome.File("out.txt")));
    ASSERT_TRUE(host.Wait(120)) << host.Output();
    ASSERT_TRUE(guest.Wait(30)) << guest.Output();
  }
  static bool AwaitOutput(const ChildProcess& child, const std::string& text) {
    for (int i = 0; i < 500; ++i) {
      if (child.Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  static JsonValue State(const TempFolder& folder, const std::string& name) {
    JsonValue state;
    std::string error;
    EXPECT_TRUE(ParseJson(folder.Read(name), &state, &error)) << folder.File(name) << ": " << error;
    return state;
  }
  void PlayWholeBattleAlone(Duel& d);
  void ExpectTheSameEndAsAlone();
  int port = -1;
  TempFolder hostHome, guestHome, alone;
  ChildProcess host, guest;
};

int64_t Int(const JsonValue& v) { return v.integer; }

// Both teams shop (Blue buys the Suicide), two turns each (the help key
// pressed on both sides as Red's first begins), and Blue's Suicide ends the
// battle.
void WholeBattle(Duel& d, long tail = 2) {
  d.Wait(2).Tap(Side::Red, "DOWN", 4).Tap(Side::Red, "RIGHT").Tap(Side::Red, "B").Wait(2);
  d.Line("state blueshop.json");
  d.Tap(Side::Blue, "DOWN", 4).Tap(Side::Blue, "RIGHT").Tap(Side::Blue, "B").Wait(2);
  d.Line("state red1.json").Help().Hold(Side::Red, "START", 30).Wait(200);
  d.Line("state blue1.json").Hold(Side::Blue, "START", 20).Wait(200);
  d.Line("state red2.json").Tap(Side::Red, "LEFT", 3).Hold(Side::Red, "START", 40).Wait(200);
  d.Line("state blue2.json").Tap(Side::Blue, "A").Tap(Side::Blue, "RIGHT").Tap(Side::Blue, "B");
  d.Hold(Side::Blue, "START", 2).Wait(120).Line("state end.json").Line("terrain end.bin").Wait(tail).Line("quit");
}

const char* const kStates[] = {"blueshop.json", "red1.json", "blue1.json", "red2.json", "blue2.json", "end.json"};

// The whole battle played by one process into `alone`, checked to do what
// it says, and the host's and guest's scripts written into their folders.
void NetGame::PlayWholeBattleAlone(Duel& d) {
  WholeBattle(d);
  alone.Write("settings.dat", SettingsFile());
  alone.Write("all.txt", d.all.str());
  const ProcessResult one = RunProcess({DRAVLENS_GAME, "--headless", "--home", alone.path, "--seed", "3", "--battle",
                                        "1", "--script", alone.File("all.txt")});
  ASSERT_EQ(one.exitCode, 0) << one.output;
  EXPECT_EQ(Int(State(alone, "blueshop.json")["currentTeam"]), 1);
  EXPECT_EQ(Int(State(alone, "red1.json")["currentTeam"]), 0);
  EXPECT_EQ(Int(State(alone, "blue1.json")["currentTeam"]), 1);
  EXPECT_EQ(Int(State(alone, "red2.json")["currentTeam"]), 0);
  EXPECT_EQ(Int(State(alone, "blue2.json")["currentTeam"]), 1);
  EXPECT_EQ(Int(State(alone, "blue1.json")["ammo"][1][6]), 1);  // Blue's Suicide
  EXPECT_NE(Int(State(alone, "end.json")["outcome"]), 0);
  hostHome.Write("host.txt", d.host.str());
  guestHome.Write("guest.txt", d.guest.str());
}

// Both sides ended well, every state dump and the landscape as one process
// left them.
void NetGame::ExpectTheSameEndAsAlone() {
  EXPECT_EQ(host.exitCode, 0) << host.Output();
  EXPECT_EQ(guest.exitCode, 0) << guest.Output();
  for (const char* name : kStates) {
    const std::string reference = alone.Read(name);
    ASSERT_FALSE(reference.empty()) << name;
    EXPECT_TRUE(hostHome.Read(name) == reference) << name << " on the host:\n" << hostHome.Read(name);
    EXPECT_TRUE(guestHome.Read(name) == reference) << name << " on the guest:\n" << guestHome.Read(name);
  }
  EXPECT_TRUE(guestHome.Read("end.bin") == alone.Read("end.bin"));
  EXPECT_TRUE(hostHome.Read("end.bin") == alone.Read("end.bin"));
}

TEST_F(NetGame, HostAndGuestPlayAWholeBattleToTheSameEndAsOneProcess) {
  Duel d;
  ASSERT_NO_FATAL_FAILURE(PlayWholeBattleAlone(d));
  const std::string guestSettings = guestHome.Read("settings.dat");
  std::vector<std::string> guestArgs = GuestArgs("guest.txt");
  guestArgs.insert(guestArgs.end(), {"--record", guestHome.File("game.txt")});
  PlayBoth(HostArgs("host.txt"), guestArgs);
  ExpectTheSameEndAsAlone();
  EXPECT_EQ(guestHome.Read("settings.dat"), guestSettings);  // played the host's, kept its own
  EXPECT_EQ(guest.Output().find("ended"), std::string::npos) << guest.Output();
  // The guest's recording holds the whole game: one process replays it to
  // the same end.
  TempFolder replay;
  std::string recording = guestHome.Read("game.txt");
  const std::string quit = std::to_string(d.frame) + " quit\n";
  ASSERT_GE(recording.size(), quit.size());
  ASSERT_EQ(recording.substr(recording.size() - quit.size()), quit) << recording;  // it ends where the game did
  recording.insert(recording.size() - quit.size(), std::to_string(d.frame - 2) + " state end.json\n");
  replay.Write("game.txt", recording);
  const ProcessResult again = RunProcess({DRAVLENS_GAME, "--headless", "--home", replay.path, "--battle", "1",
                                          "--script", replay.File("game.txt")});
  ASSERT_EQ(again.exitCode, 0) << again.output << guestHome.Read("game.txt");
  EXPECT_TRUE(replay.Read("end.json") == alone.Read("end.json")) << replay.Read("end.json");
}

// The guest joins through a relay that drops, duplicates, delays and
// reorders datagrams both ways; ENet carries the game through to the same end.
TEST_F(NetGame, AWholeBattleThroughALossyLinkEndsAsOneProcess) {
  Duel d;
  ASSERT_NO_FATAL_FAILURE(PlayWholeBattleAlone(d));
  UdpRelaySettings spoil;
  spoil.targetPort = static_cast<uint16_t>(port);
  spoil.seed = 25;
  spoil.dropChance = 0.05;
  spoil.duplicateChance = 0.05;
  spoil.delayMinMs = 0;
  spoil.delayMaxMs = 30;
  spoil.reorderChance = 0.05;
  spoil.lifetimeMs = 200000;  // beyond the host's and guest's own limits
  UdpRelay relay;
  ASSERT_TRUE(relay.Start(spoil));
  PlayBoth(HostArgs("host.txt"), GuestArgs("guest.txt", relay.Port()));
  const UdpRelayCounts counts = relay.Counts();
  relay.Stop();
  ExpectTheSameEndAsAlone();
  EXPECT_EQ(counts.clients, 1);
  EXPECT_GT(counts.received, 100);
  EXPECT_GT(counts.dropped, 0);
  EXPECT_GT(counts.duplicated, 0);
  EXPECT_GT(counts.delayed, 0);
  EXPECT_GT(counts.reordered, 0);
}

// The spectator comes once the battle has begun, is given the game from its
// start, and plays it to the same end; its own keys count for nothing.
TEST_F(NetGame, ASpectatorJoiningLateSeesTheSameBattle) {
  Duel d;
  WholeBattle(d, 1500);  // the end screen stays a while: the spectator catches up
  hostHome.Write("host.txt", d.host.str());
  guestHome.Write("guest.txt", d.guest.str());
  TempFolder watchHome;
  watchHome.Write("settings.dat", SettingsFile(1, 50, 1, 2));
  watchHome.Write("watch.txt", d.guest.str());
  ASSERT_TRUE(host.Start(HostArgs("host.txt"), hostHome.path, hostHome.File("out.txt")));
  ASSERT_TRUE(AwaitOutput(host, "waiting for a player")) << host.Output();
  ASSERT_TRUE(guest.Start(GuestArgs("guest.txt"), guestHome.path, guestHome.File("out.txt")));
  bool begun = false;
  for (int i = 0; i < 3000 && !begun; ++i) {
    begun = guestHome.Exists("red1.json");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(begun) << guest.Output();
  ChildProcess watcher;
  ASSERT_TRUE(watcher.Start({DRAVLENS_GAME, "--headless", "--home", watchHome.path, "--watch",
                             "127.0.0.1:" + std::to_string(port), "--script", watchHome.File("watch.txt")},
                            watchHome.path, watchHome.File("out.txt")));
  // A second player is turned away; the game goes on.
  TempFolder otherHome;
  otherHome.Write("other.txt", "5000 quit\n");
  const ProcessResult other = RunProcess({DRAVLENS_GAME, "--headless", "--home", otherHome.path, "--join",
                                          "127.0.0.1:" + std::to_string(port), "--script", otherHome.File("other.txt")});
  EXPECT_EQ(other.exitCode, 1) << other.output;
  EXPECT_NE(other.output.find("the host refused the join: the game has its two players"), std::string::npos)
      << other.output;
  ASSERT_TRUE(host.Wait(120)) << host.Output();
  ASSERT_TRUE(guest.Wait(30)) << guest.Output();
  ASSERT_TRUE(watcher.Wait(60)) << watcher.Output();
  EXPECT_EQ(host.exitCode, 0) << host.Output();
  EXPECT_EQ(watcher.exitCode, 0) << watcher.Output();
  EXPECT_NE(watcher.Output().find("watching the game"), std::string::npos) << watcher.Output();
  for (const char* name : kStates) {
    ASSERT_FALSE(hostHome.Read(name).empty()) << name;
    EXPECT_TRUE(watchHome.Read(name) == hostHome.Read(name)) << name << " for the spectator:\n" << watchHome.Read(name);
    EXPECT_TRUE(guestHome.Read(name) == hostHome.Read(name)) << name;
  }
  EXPECT_EQ(Int(State(watchHome, "end.json")["settings"]["opponent"]), 0);
}

// A spectator's greeting as the game makes it: taken from a real --watch
// that the test's own host answers no further.
bool SpectatorHello(const TempFolder& home, NetMessage* hello) {
  const int port = FreeLoopbackUdpPort();
  std::string error;
  NetLink* link = NetHost("127.0.0.1", static_cast<uint16_t>(port), 1, &error);
  if (!link) return false;
  ChildProcess watcher;
  bool got = watcher.Start({DRAVLENS_GAME, "--headless", "--home", home.path, "--watch",
                            "127.0.0.1:" + std::to_string(port)},
                           home.path, home.File("out.txt"));
  bool decoded = false;
  for (int i = 0; got && !decoded && i < 500; ++i) {
    const NetEvent event = NetPoll(link, 20);
    std::string why;
    decoded = event.type == NetEventType::Received &&
              DecodeNetMessage(event.bytes.data(), event.bytes.size(), hello, &why);
  }
  if (got) watcher.Kill();  // it would wait out its handshake for a welcome
  NetClose(link, 0);
  return decoded && hello->type == NetMessageType::Hello && hello->spectator;
}

// As many spectators as the game takes are welcomed, and one more is
// refused with a line that says why; the players play on to their end.
TEST_F(NetGame, OneSpectatorMoreThanTheGameTakesIsRefusedPolitely) {
  TempFolder watchHome;
  NetMessage hello;
  ASSERT_TRUE(SpectatorHello(watchHome, &hello));
  std::vector<uint8_t> helloBytes;
  ASSERT_TRUE(EncodeNetMessage(hello, &helloBytes));
  hostHome.Write("host.txt", "1000 quit\n");
  guestHome.Write("guest.txt", "1000 quit\n");
  ASSERT_TRUE(host.Start(HostArgs("host.txt", false), hostHome.path, hostHome.File("out.txt")));
  ASSERT_TRUE(AwaitOutput(host, "waiting for a player")) << host.Output();
  struct Watcher {
    NetLink* link = nullptr;
    bool connected = false, answered = false;
    NetMessage answer;
  };
  std::vector<Watcher> watchers(kNetMostSpectators + 1);
  for (Watcher& w : watchers) {
    std::string error;
    w.link = NetConnect("127.0.0.1", static_cast<uint16_t>(port), &error);
    ASSERT_NE(w.link, nullptr) << error;
    for (int i = 0; i < 500 && !w.connected; ++i) w.connected = NetPoll(w.link, 20).type == NetEventType::Connected;
    ASSERT_TRUE(w.connected);
    ASSERT_TRUE(NetSend(w.link, 0, helloBytes));
    NetFlush(w.link);
  }
  ASSERT_TRUE(guest.Start(GuestArgs("guest.txt"), guestHome.path, guestHome.File("out.txt")));
  // Each watcher's first answer, all of them within fifteen seconds.
  int answered = 0;
  for (int round = 0; round < 3000 && answered < static_cast<int>(watchers.size()); ++round) {
    for (Watcher& w : watchers) {
      const NetEvent event = NetPoll(w.link, 0);
      std::string why;
      if (w.answered || event.type != NetEventType::Received) continue;
      ASSERT_TRUE(DecodeNetMessage(event.bytes.data(), event.bytes.size(), &w.answer, &why)) << why;
      w.answered = true;
      ++answered;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  int welcomed = 0, refused = 0;
  for (Watcher& w : watchers) {
    welcomed += w.answered && w.answer.type == NetMessageType::Welcome && w.answer.spectator;
    refused += w.answered && w.answer.type == NetMessageType::Refuse &&
               w.answer.text == "the game has " + std::to_string(kNetMostSpectators) + " spectators already";
    NetClose(w.link, 0);
  }
  EXPECT_EQ(welcomed, kNetMostSpectators);
  EXPECT_EQ(refused, 1);
  ASSERT_TRUE(host.Wait(120)) << host.Output();
  ASSERT_TRUE(guest.Wait(30)) << guest.Output();
  EXPECT_EQ(host.exitCode, 0) << host.Output();
  EXPECT_EQ(guest.exitCode, 0) << guest.Output();
  EXPECT_EQ(guest.Output().find("ended"), std::string::npos) << guest.Output();
}

TEST_F(NetGame, TheHostsSavedBattleIsResumedOnBothSides) {
  // The host's save: Red has fired, Blue's turn is next.
  hostHome.Write("save.txt", "2 tap B\n6 tap B\n12 down START\n42 up START\n250 tap C\n254 tap DOWN\n258 tap DOWN\n"
                             "262 tap START\n270 quit\n");
  const ProcessResult saving = RunProcess({DRAVLENS_GAME, "--headless", "--home", hostHome.path, "--seed", "3",
                                           "--battle", "1", "--script", hostHome.File("save.txt")});
  ASSERT_EQ(saving.exitCode, 0) << saving.output;
  ASSERT_EQ(hostHome.Read("savegame.dat").size(), 820304u);
  // The main menu with RESUME GAME shows at frame 348; Blue then fires.
  Duel d;
  d.Wait(348).Line("expect MainMenu").Tap(Side::Red, "DOWN").Tap(Side::Red, "START").Wait(2);
  d.Line("expect Battle").Line("state resumed.json").Hold(Side::Blue, "START", 20).Wait(200);
  d.Line("state after.json").Line("terrain after.bin").Wait(2).Line("quit");
  alone.Write("settings.dat", SettingsFile());
  alone.Write("savegame.dat", hostHome.Read("savegame.dat"));
  alone.Write("all.txt", d.all.str());
  const ProcessResult one =
      RunProcess({DRAVLENS_GAME, "--headless", "--home", alone.path, "--seed", "3", "--script", alone.File("all.txt")});
  ASSERT_EQ(one.exitCode, 0) << one.output;
  EXPECT_EQ(Int(State(alone, "resumed.json")["currentTeam"]), 1);

  hostHome.Write("host.txt", d.host.str());
  guestHome.Write("guest.txt", d.guest.str());
  PlayBoth(HostArgs("host.txt", false), GuestArgs("guest.txt"));
  EXPECT_EQ(host.exitCode, 0) << host.Output();
  EXPECT_EQ(guest.exitCode, 0) << guest.Output();
  for (const char* name : {"resumed.json", "after.json", "after.bin"}) {
    ASSERT_FALSE(alone.Read(name).empty()) << name;
    EXPECT_TRUE(hostHome.Read(name) == alone.Read(name)) << name;
    EXPECT_TRUE(guestHome.Read(name) == alone.Read(name)) << name;
  }
  // The guest played the host's save from a copy of its own.
  EXPECT_FALSE(guestHome.Exists("savegame.dat"));
  EXPECT_TRUE(guestHome.Read("netgame.dat") == hostHome.Read("savegame.dat"));
}

TEST_F(NetGame, AGuestWithAnotherPlayersPackIsRefusedOnBothSides) {
  // The guest's pack of one entry, in a data folder of its own or in its
  // user folder's Graph/, where the game opens it from too.
  for (const bool inUserFolder : {false, true}) {
    SCOPED_TRACE(inUserFolder ? "the pack in the user folder" : "the pack in the data folder");
    TempFolder data;
    const std::string graph = inUserFolder ? guestHome.File("Graph") : data.File("Graph");
    std::filesystem::remove_all(guestHome.File("Graph"));
    if (inUserFolder) {
      std::filesystem::create_directories(graph);
    } else {
      std::filesystem::copy(std::string(DRAVLENS_BUILD_DIR) + "/Graph", graph, std::filesystem::copy_options::recursive);
    }
    data.Write("note.txt", "a player's own entry");
    ASSERT_EQ(RunProcess({DRAVLENS_PACK, "create", graph + "/dravlen.idx", data.File("note.txt")}).exitCode, 0);
    hostHome.Write("host.txt", "5000 quit\n");
    guestHome.Write("guest.txt", "5000 quit\n");
    std::vector<std::string> guestArgs = GuestArgs("guest.txt");
    if (!inUserFolder) guestArgs.insert(guestArgs.begin() + 1, {"--data", data.path});
    PlayBoth(HostArgs("host.txt"), guestArgs);
    const char kWhat[] = "the player's pack Graph/dravlen.idx differs between host and guest";
    EXPECT_EQ(host.exitCode, 1);
    EXPECT_NE(host.Output().find(std::string("the join is refused: ") + kWhat), std::string::npos) << host.Output();
    EXPECT_EQ(guest.exitCode, 1);
    EXPECT_NE(guest.Output().find(std::string("the host refused the join: ") + kWhat), std::string::npos)
        << guest.Output();
  }
}

TEST_F(NetGame, AGuestKilledMidBattleLeavesTheHostASavedBattleItResumes) {
  Duel d;
  d.Wait(2).Tap(Side::Red, "B").Wait(2).Tap(Side::Blue, "B").Wait(2);
  d.Hold(Side::Red, "START", 30).Wait(200).Line("state blue.json");
  // The guest plays Blue's turn on, without keys, until it is killed; the
  // host follows, finds it gone, saves and goes to the main menu, and later
  // resumes the save there.
  hostHome.Write("host.txt", d.host.str() + "3000 expect MainMenu\n3000 tap DOWN\n3004 tap START\n"
                                              "3006 expect Battle\n3006 state resumed.json\n3008 quit\n");
  guestHome.Write("guest.txt", d.guest.str());
  ASSERT_TRUE(host.Start(HostArgs("host.txt"), hostHome.path, hostHome.File("out.txt")));
  ASSERT_TRUE(AwaitOutput(host, "waiting for a player")) << host.Output();
  ASSERT_TRUE(guest.Start(GuestArgs("guest.txt"), guestHome.path, guestHome.File("out.txt")));
  bool reached = false;
  for (int i = 0; i < 3000 && !reached; ++i) {
    reached = guestHome.Exists("blue.json");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(reached) << guest.Output();
  guest.Kill();
  ASSERT_TRUE(host.Wait(120)) << host.Output();
  EXPECT_EQ(host.exitCode, 0) << host.Output();
  EXPECT_NE(host.Output().find("the network game ended: the other player is gone"), std::string::npos)
      << host.Output();
  EXPECT_NE(host.Output().find("the battle is saved"), std::string::npos) << host.Output();
  EXPECT_EQ(hostHome.Read("savegame.dat").size(), 820304u);
  const JsonValue blue = State(guestHome, "blue.json"), resumed = State(hostHome, "resumed.json");
  EXPECT_EQ(Int(blue["currentTeam"]), 1);
  EXPECT_EQ(Int(resumed["currentTeam"]), 1);
  for (int slot = 0; slot < 2; ++slot) {
    for (const char* field : {"x", "y", "z", "health", "alive", "team"}) {
      EXPECT_EQ(Int(resumed["soldiers"][slot][field]), Int(blue["soldiers"][slot][field])) << slot << field;
    }
  }
}

// The test plays a host of its own, greeting the guest as the game's host
// does and then sending what a broken or hostile one might.
class FakeHost : public NetGame {
 protected:
  void TearDown() override { NetClose(link, 0); }
  // Starts the guest (its script quits at frame 300) and answers its
  // greeting with a welcome to the menus.
  void Welcome() {
    std::string error;
    link = NetHost("127.0.0.1", static_cast<uint16_t>(port), 1, &error);
    ASSERT_NE(link, nullptr) << error;
    guestHome.Write("guest.txt", "300 quit\n");
    ASSERT_TRUE(guest.Start(GuestArgs("guest.txt"), guestHome.path, guestHome.File("out.txt")));
    NetMessage hello;
    ASSERT_TRUE(Next(&hello)) << guest.Output();
    ASSERT_EQ(hello.type, NetMessageType::Hello);
    NetMessage welcome = hello;
    welcome.type = NetMessageType::Welcome;
    welcome.seed = 3;
    const int32_t settings[kScriptSettingsCount] = {2, 2, 0, 70, 0, 2, 0, 0, 0, 0, 2};
    std::copy(settings, settings + kScriptSettingsCount, welcome.settings);
    Send(welcome);
  }
  // The guest's next message, within ten seconds.
  bool Next(NetMessage* message) {
    for (int i = 0; i < 500; ++i) {
      NetEvent event = NetPoll(link, 20);
      std::string why;
      if (event.type == NetEventType::Received) return DecodeNetMessage(event.bytes.data(), event.bytes.size(), message, &why);
    }
    return false;
  }
  void Send(const NetMessage& message) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeNetMessage(message, &bytes));
    SendBytes(bytes);
  }
  void SendBytes(const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(NetSend(link, 0, bytes));
    NetFlush(link);
  }
  void Frames(uint32_t from, uint32_t to) {
    for (uint32_t f = from; f < to; ++f) {
      NetMessage frame;
      frame.type = NetMessageType::Frame;
      frame.frame = f;
      Send(frame);
    }
  }
  NetLink* link = nullptr;
};

// The guest asks for the host's state at the frame that differed and writes
// both sides' states.
TEST_F(FakeHost, AGuestWhoseGameDiffersFromTheHostsStopsAndWritesBothStates) {
  Welcome();
  Frames(0, 50);
  NetMessage digest;
  digest.type = NetMessageType::Digest;
  digest.frame = 50;
  AppendNetDigest(12345, &digest.digest);
  Send(digest);
  Frames(50, 60);
  NetMessage ask;
  ASSERT_TRUE(Next(&ask)) << guest.Output();
  ASSERT_EQ(ask.type, NetMessageType::StateAsk);
  EXPECT_EQ(ask.frame, 50u);
  NetMessage answer;
  answer.type = NetMessageType::State;
  answer.frame = 50;
  answer.state = "{\n  \"screen\": 7,\n  \"soldiers\": []\n}\n";
  Send(answer);
  ASSERT_TRUE(guest.Wait(60)) << guest.Output();
  EXPECT_EQ(guest.exitCode, 1) << guest.Output();
  EXPECT_NE(guest.Output().find("the two sides' games differ at frame 50"), std::string::npos) << guest.Output();
  EXPECT_NE(guest.Output().find("the other side's in"), std::string::npos) << guest.Output();
  const JsonValue state = State(guestHome, "desync.json");
  EXPECT_TRUE(state.Has("screen"));
  EXPECT_TRUE(state.Has("soldiers"));
  EXPECT_EQ(guestHome.Read("desync-theirs.json"), answer.state);
}

TEST_F(FakeHost, ABrokenOrHostileHostIsCutOffAndTheGuestPlaysOnAlone) {
  struct Row {
    const char* what;
    std::vector<std::vector<uint8_t>> after;  // raw messages after frames 0 ... 9
    const char* says;
  };
  auto frame = [](uint32_t f) {
    NetMessage m;
    m.type = NetMessageType::Frame;
    m.frame = f;
    std::vector<uint8_t> bytes;
    EncodeNetMessage(m, &bytes);
    return bytes;
  };
  std::vector<uint8_t> badKey = frame(10);
  badKey[7] = 1;
  badKey.insert(badKey.end(), {0, 9});
  std::vector<uint8_t> badDigest = {static_cast<uint8_t>(NetMessageType::Digest), 10, 0, 0, 0, 3, 1, 2, 3};
  std::vector<uint8_t> again;
  NetMessage welcome;
  welcome.type = NetMessageType::Welcome;
  welcome.version = "v";
  welcome.dataDigest.assign(kNetDataSlots * kNetDigestBytes, 0);
  EncodeNetMessage(welcome, &again);
  const Row rows[] = {
      {"a message of no known type", {{0x77, 1, 2}}, "damaged message (a message of no known type)"},
      {"a key that does not exist", {badKey}, "damaged message (a key that does not exist)"},
      {"a digest of the wrong length", {badDigest}, "damaged message (the digest has the wrong length)"},
      {"a frame played twice", {frame(9)}, "out of turn"},
      {"a frame far ahead", {frame(5000000)}, "out of turn"},
      {"a frame skipped", {frame(11)}, "skipped a frame"},
      {"a second welcome", {again}, "out of turn"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    port = FreeLoopbackUdpPort();
    guestHome.Write("out.txt", "");
    Welcome();
    Frames(0, 10);
    for (const std::vector<uint8_t>& bytes : row.after) SendBytes(bytes);
    ASSERT_TRUE(guest.Wait(60)) << guest.Output();
    EXPECT_EQ(guest.exitCode, 0) << guest.Output();  // it played on to its own quit
    EXPECT_NE(guest.Output().find("the network game ended: the other side"), std::string::npos)
        << guest.Output();
    EXPECT_NE(guest.Output().find(row.says), std::string::npos) << guest.Output();
    NetClose(link, 0);
    link = nullptr;
  }
}
}  // namespace
