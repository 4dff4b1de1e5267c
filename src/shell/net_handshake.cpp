// The network game's handshake: the host waits for its player, both greet
// with their protocol, version and data, and the host's welcome gives the
// guest its seed, settings, --battle and saved game. Spectators are
// admitted here too, before the game and while it runs.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/save_game.h"
#include "core/frame_clock.h"
#include "core/settings.h"
#include "core/version.h"
#include "resources/font.h"
#include "resources/game_archives.h"
#include "shell/net_game.h"
#include "shell/net_game_internal.h"
#include "shell/port_notice.h"
#include "shell/startup.h"

namespace NetPlay {
namespace {
// A headless host waits this long for its guest; a window until it is closed.
constexpr uint32_t kHeadlessJoinWaitMillis = 120000;
// Connecting, and each step of the handshake.
constexpr uint32_t kHandshakeMillis = 10000;

// The user folder's Graph/, where a player's own pack may stand.
std::string UserGraphFolder() { return GraphFolderOf(PlatformUserLookupPath("")); }

// A window waits with the game's fonts, loaded before the game itself is.
void ShowWaiting(const std::string& address, uint16_t port) {
  if (PlatformIsHeadless()) return;
  OpenGameArchives(GraphFolderOf(PlatformDataFolder()), UserGraphFolder());
  if (!GameArchivesProblem().empty()) return;
  LoadFonts("font.tga", "antique.fnt");
  std::vector<std::string> lines = {"Network game", "Waiting for a player", "on UDP port " + std::to_string(port)};
  // A host that took one address is reached there alone.
  const std::vector<std::string> addresses = address.empty() ? NetMachineAddresses() : std::vector{address};
  for (size_t i = 0; i < addresses.size() && i < 3; ++i) lines.push_back((i == 0 ? "at " : "or ") + addresses[i]);
  ShowNotice(lines);
}

std::string GameVersion() { return std::string(kGameVersion) + " " + ProjectVersion(); }

uint64_t FileDigest(uint64_t digest, const std::string& path) {
  PlatformFile* file = PlatformOpenRead(path.c_str());
  if (!file) return NetDigest(digest, "-", 1);
  std::vector<uint8_t> buffer(1 << 16);
  size_t got = 0;
  while ((got = PlatformRead(file, buffer.data(), buffer.size())) > 0) digest = NetDigest(digest, buffer.data(), got);
  PlatformClose(file);
  return NetDigest(digest, "+", 1);
}

// One digest an archive slot, its index and its data, each read where the
// game itself opens it (a player's pack from the user folder when there).
std::vector<uint8_t> DataDigests() {
  const std::string graph = GraphFolderOf(PlatformDataFolder()), user = UserGraphFolder();
  std::vector<uint8_t> digests;
  for (size_t slot = 0; slot < kNetDataSlots; ++slot) {
    const std::string folder = GameArchiveFolder(static_cast<int>(slot), graph, user);
    uint64_t digest = kNetDigestStart;
    for (const char* name : kArchiveFiles[slot]) digest = FileDigest(digest, folder + name);
    AppendNetDigest(digest, &digests);
  }
  return digests;
}

NetMessage Hello() {
  NetMessage m;
  m.type = NetMessageType::Hello;
  m.version = GameVersion();
  m.dataDigest = DataDigests();
  return m;
}

// The next message from the peer within `waitMillis`; false with `why`
// when none came, the peer went or sent bytes that are no message.
bool AwaitMessage(uint32_t waitMillis, NetMessage* message, std::string* why) {
  const Clock::time_point start = Clock::now();
  while (MillisSince(start) < waitMillis) {
    NetEvent event = NetPoll(gNet.link, 20);
    if (event.type == NetEventType::Gone) {
      *why = "the other side went away";
      return false;
    }
    if (event.type != NetEventType::Received) continue;
    if (DecodeNetMessage(event.bytes.data(), event.bytes.size(), message, why)) return true;
    *why = "a damaged message: " + *why;
    return false;
  }
  *why = "no answer within " + std::to_string(waitMillis / 1000) + " s";
  return false;
}

int Fail(const std::string& line) {
  std::fprintf(stderr, "dravlens: %s\n", line.c_str());
  CloseLink(1000);
  return 1;
}

// The host's settings as both sides play them: the opponent a person.
void TakeHostSettings(int32_t values[kScriptSettingsCount]) {
  LoadSettings();
  GameSettingsRecord settings = GameSettings;
  settings.opponent = 0;
  static_assert(sizeof settings == sizeof(int32_t) * kScriptSettingsCount);
  std::memcpy(values, &settings, sizeof settings);
}

// The host's saved game as the main menu sees it.
void TakeHostSave(NetMessage* welcome) {
  const std::string path = PlatformUserPath(kSaveGameFileName);
  welcome->saveKind = NetSave::None;
  if (!PlatformCanRead(path.c_str())) return;
  welcome->saveKind = NetSave::Unreadable;
  PlatformFile* file = PlatformOpenRead(path.c_str());
  if (!file) return;
  std::vector<uint8_t> bytes(kNetSaveBytes);
  if (PlatformFileSize(file) == kNetSaveBytes && PlatformRead(file, bytes.data(), bytes.size()) == bytes.size()) {
    welcome->saveKind = NetSave::Bytes;
    welcome->save = std::move(bytes);
  }
  PlatformClose(file);
}

// The guest keeps the host's saved game (or its lack) in a file of its own
// and plays with that one as the game's save.
bool UseHostSave(const NetMessage& welcome) {
  const std::string path = PlatformUserPath(kNetSaveFileName);
  std::remove(path.c_str());
  PlatformSetUserFileAlias(kSaveGameFileName, kNetSaveFileName);
  if (welcome.saveKind == NetSave::None) return true;
  return PlatformWriteWholeFile(path.c_str(), welcome.save.data(), welcome.save.size());
}

void Begin(bool host) {
  gNet.host = host;
  gNet.peer = 0;
  gNet.active = true;
  gNet.frame = 0;
  gNet.lastFrame = gNet.lastDigest = -1;
  gNet.frames.clear();
  gNet.digests.clear();
  gNet.states.clear();
  PlatformSetFrameKeysHook(FrameKeys);
}

// A player's greeting (`peer` its sender); spectators who greet meanwhile
// wait in `watchers` until the game starts. A peer sending anything else is
// cut off.
bool AwaitPlayer(uint32_t waitMillis, NetMessage* hello, std::vector<std::pair<int, NetMessage>>* watchers) {
  const Clock::time_point start = Clock::now();
  while (!PlatformIsHeadless() || MillisSince(start) < waitMillis) {
    PumpMessages(true);
    if (QuitRequested()) return false;
    const NetEvent event = NetPoll(gNet.link, 20);
    if (event.type == NetEventType::Gone) {
      std::erase_if(*watchers, [&](const auto& w) { return w.first == event.peer; });
    }
    if (event.type != NetEventType::Received) continue;
    NetMessage m;
    std::string why;
    if (!DecodeNetMessage(event.bytes.data(), event.bytes.size(), &m, &why) || m.type != NetMessageType::Hello) {
      NetDrop(gNet.link, event.peer);
    } else if (m.spectator) {
      watchers->emplace_back(event.peer, m);
    } else {
      gNet.peer = event.peer;
      *hello = m;
      return true;
    }
  }
  return false;
}

// A spectator's greeting, while the game runs: welcomed with the game's
// start and every frame so far, or refused (and let go) when it differs or
// the game has all it can take.
void Admit(int peer, const NetMessage& hello) {
  const NetMessage own = Hello();
  std::string refusal = hello.spectator ? JoinMismatch(own.protocol, own.version, own.dataDigest, hello.protocol,
                                                       hello.version, hello.dataDigest)
                                        : "the game has its two players; --watch HOST watches it";
  if (refusal.empty() && gNet.spectators.size() >= static_cast<size_t>(kNetMostSpectators)) {
    refusal = "the game has " + std::to_string(kNetMostSpectators) + " spectators already";
  }
  if (!refusal.empty()) {
    RefuseTo(peer, refusal);
    NetDismiss(gNet.link, peer);
    return;
  }
  NetMessage welcome = gNet.welcome;
  welcome.spectator = true;
  SendTo(peer, welcome);
  for (const std::vector<uint8_t>& bytes : gNet.log) NetSend(gNet.link, peer, bytes);
  NetFlush(gNet.link);
  gNet.spectators.push_back(peer);
}
}  // namespace

void FromOther(const NetEvent& event) {
  const bool watching = std::find(gNet.spectators.begin(), gNet.spectators.end(), event.peer) != gNet.spectators.end();
  if (event.type == NetEventType::Gone) std::erase(gNet.spectators, event.peer);
  if (event.type != NetEventType::Received) return;
  NetMessage m;
  std::string why;
  const bool good = DecodeNetMessage(event.bytes.data(), event.bytes.size(), &m, &why);
  if (good && m.type == NetMessageType::Hello && !watching) {
    Admit(event.peer, m);
  } else if (good && watching && m.type == NetMessageType::StateAsk) {
    AnswerStateAsk(event.peer, m.frame);
  } else if (!good || m.type != NetMessageType::Bye) {
    NetDrop(gNet.link, event.peer);
    std::erase(gNet.spectators, event.peer);
  }
}

int HostGame(const GameOptions& game, int32_t* battleMap) {
  std::string error;
  // The player, the spectators, and one more to be refused politely.
  gNet.link = NetHost(game.netHost, game.netPort, 2 + kNetMostSpectators, &error);
  if (!gNet.link) return Fail(error);
  std::fprintf(stderr, "dravlens: waiting for a player to join on UDP port %u\n", NetLocalPort(gNet.link));
  std::fflush(stderr);
  PlatformSetFrameKeysHook(FrameKeys);  // keys pressed while waiting are no frame's
  ShowWaiting(game.netHost, NetLocalPort(gNet.link));
  NetMessage hello;
  std::vector<std::pair<int, NetMessage>> watchers;
  if (!AwaitPlayer(kHeadlessJoinWaitMillis, &hello, &watchers)) return Fail("no player joined");
  const NetMessage own = Hello();
  const std::string mismatch =
      JoinMismatch(own.protocol, own.version, own.dataDigest, hello.protocol, hello.version, hello.dataDigest);
  if (!mismatch.empty()) {
    Refuse(mismatch);
    return Fail("the join is refused: " + mismatch);
  }
  NetMessage welcome = own;
  welcome.type = NetMessageType::Welcome;
  uint32_t seed = 0;
  if (!PlatformFixedSeed(&seed)) seed = GetTicks();
  welcome.seed = seed;
  TakeHostSettings(welcome.settings);
  welcome.battleMap = game.battleMap;
  TakeHostSave(&welcome);
  if (!Send(welcome)) return Fail("the joining player could not be answered");
  PlatformSetSessionSeed(seed);
  PlatformSetSessionSettings(welcome.settings);
  RecordStart(seed, welcome.settings, welcome);
  *battleMap = game.battleMap;
  std::fprintf(stderr, "dravlens: a player joined\n");
  PlatformSetOverlay(nullptr, 0);
  const int peer = gNet.peer;
  Begin(true);
  gNet.peer = peer;
  gNet.welcome = welcome;
  for (const auto& [watcher, greeting] : watchers) Admit(watcher, greeting);
  return 0;
}

int JoinGame(const GameOptions& game, int32_t* battleMap, bool spectator) {
  std::string error;
  const std::string where = game.netHost + ":" + std::to_string(game.netPort);
  gNet.link = NetConnect(game.netHost, game.netPort, &error);
  if (!gNet.link) return Fail(error);
  const Clock::time_point start = Clock::now();
  NetEventType got = NetEventType::None;
  while (got == NetEventType::None && MillisSince(start) < kHandshakeMillis) got = NetPoll(gNet.link, 20).type;
  if (got != NetEventType::Connected) return Fail("cannot reach a game at " + where);
  NetMessage own = Hello();
  own.spectator = spectator;
  NetMessage answer;
  if (!Send(own) || !AwaitMessage(kHandshakeMillis, &answer, &error)) return Fail("the host at " + where + ": " + error);
  if (answer.type == NetMessageType::Refuse) return Fail("the host refused the join: " + answer.text);
  if (answer.type != NetMessageType::Welcome) return Fail("the host at " + where + " did not answer the greeting");
  const std::string mismatch = JoinMismatch(answer.protocol, answer.version, answer.dataDigest, own.protocol,
                                            own.version, own.dataDigest);
  if (!mismatch.empty()) {
    Refuse(mismatch);
    return Fail("the join is refused: " + mismatch);
  }
  if (!UseHostSave(answer)) return Fail("cannot keep the host's saved game in " + PlatformUserPath(kNetSaveFileName));
  PlatformSetSessionSeed(answer.seed);
  PlatformSetSessionSettings(answer.settings);
  RecordStart(answer.seed, answer.settings, answer);
  *battleMap = answer.battleMap;
  Begin(false);
  gNet.spectator = spectator;
  if (spectator) std::fprintf(stderr, "dravlens: watching the game at %s\n", where.c_str());
  return 0;
}
}  // namespace NetPlay
