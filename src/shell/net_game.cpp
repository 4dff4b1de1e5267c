#include "shell/net_game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>

#include "battle/battle_state.h"
#include "battle/save_game.h"
#include "core/frame_clock.h"
#include "core/screen_id.h"
#include "core/settings.h"
#include "core/version.h"
#include "frontend/pause_menu.h"
#include "platform/net/net.h"
#include "platform/net/net_message.h"
#include "platform/platform.h"
#include "resources/font.h"
#include "resources/game_archives.h"
#include "shell/port_notice.h"
#include "shell/reports.h"
#include "shell/startup.h"
#include "sound/sound.h"
#include "terrain/terrain_file.h"

namespace {
using Clock = std::chrono::steady_clock;

// A headless host waits this long for its guest; a window until it is closed.
constexpr uint32_t kHeadlessJoinWaitMillis = 120000;
// Connecting, and each step of the handshake.
constexpr uint32_t kHandshakeMillis = 10000;
// A follower waits this long for a frame from a peer whose link still lives
// (a frame that makes a landscape takes seconds); a dead link ENet reports
// after kNetTimeoutMillis.
constexpr uint32_t kFrameWaitMillis = 60000;
// A window says it waits for the other player once a frame is this late.
constexpr uint32_t kWaitShownAfterMillis = 1000;
// How far ahead of this side a peer's frame may lie, and how many may wait.
constexpr uint32_t kFramesAhead = 1u << 20;
constexpr size_t kMostQueued = 1u << 16;
// Besides every turn's end, the controller sends a digest this often.
constexpr uint32_t kDigestEvery = 100;
// A side keeps its state at this many of the last digests' frames, for a
// follower whose own differed to ask for; the follower waits this long.
constexpr size_t kStatesKept = 8;
constexpr uint32_t kStateWaitMillis = 5000;
constexpr const char* const kArchiveFiles[kNetDataSlots][2] = {
    {"dravlen.idx", "dravlen.dat"}, {"dravlen1.idx", "dravlen1.dat"},
    {"dravlen2.idx", "dravlen2.dat"}, {"dravlen3.idx", "dravlen3.dat"}};

struct NetSession {
  NetLink* link = nullptr;
  bool host = false;
  bool active = false;
  uint32_t frame = 0;        // the frame being played (from its first pump on)
  int64_t lastFrame = -1;    // the last frame the peer sent
  int64_t lastDigest = -1;   // the frame of the last digest the peer sent
  std::deque<NetMessage> frames, digests;
  std::deque<std::pair<uint32_t, std::string>> states;  // (frame, state JSON) at digests
  int32_t lastTeam = -1, lastTurnOver = -1, lastScreen = -1;
  // The peer left (or its link went) after the frames still queued: they
  // are played first, as it played them.
  std::string gone;
  bool spectator = false;  // this side only watches
  int peer = 0;            // the other player (the host for a guest or a spectator)
  // The host's: who watches, what the guest was welcomed with, and every
  // frame and digest message of the game so far, for those who come later.
  std::vector<int> spectators;
  NetMessage welcome;
  std::vector<std::vector<uint8_t>> log;
  // --record: the whole game as a script, both players' keys as the game
  // got them and the frame lengths it used.
  std::string recordPath, record;
  int32_t recordedMillis = 30;
};
NetSession gNet;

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

uint32_t MillisSince(Clock::time_point start) {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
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

bool SendTo(int peer, const NetMessage& message) {
  std::vector<uint8_t> bytes;
  if (!EncodeNetMessage(message, &bytes) || !NetSend(gNet.link, peer, bytes)) return false;
  NetFlush(gNet.link);
  return true;
}

bool Send(const NetMessage& message) { return SendTo(gNet.peer, message); }

// The host keeps a frame's or digest's message and passes it to whoever watches.
void Record(const std::vector<uint8_t>& bytes) {
  if (!gNet.host) return;
  gNet.log.push_back(bytes);
  for (int spectator : gNet.spectators) NetSend(gNet.link, spectator, bytes);
  NetFlush(gNet.link);
}

bool SendRecorded(const NetMessage& message) {
  std::vector<uint8_t> bytes;
  if (!EncodeNetMessage(message, &bytes) || !NetSend(gNet.link, gNet.peer, bytes)) return false;
  Record(bytes);
  return true;
}

void RefuseTo(int peer, const std::string& why) {
  NetMessage m;
  m.type = NetMessageType::Refuse;
  m.text = why.substr(0, kNetMaxText);
  SendTo(peer, m);
}

void Refuse(const std::string& why) { RefuseTo(gNet.peer, why); }

void CloseLink(uint32_t waitMillis) {
  NetClose(gNet.link, waitMillis);
  gNet.link = nullptr;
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

// The digest of a state report and the landscape.
uint64_t StateDigest(const std::string& json) {
  const std::vector<uint8_t> terrain = TerrainFileBytes();
  return NetDigest(NetDigest(kNetDigestStart, json.data(), json.size()), terrain.data(), terrain.size());
}

// This side's digest of the frame, its state kept for a peer to ask for.
uint64_t KeptDigest(uint32_t frame) {
  std::string json = StateReport();
  const uint64_t digest = StateDigest(json);
  json += "\n";
  if (gNet.states.size() >= kStatesKept) gNet.states.pop_front();
  gNet.states.emplace_back(frame, std::move(json));
  return digest;
}

// A peer's question for this side's state at a digest's frame: answered
// with it, or with nothing when that frame is no longer kept.
void AnswerStateAsk(int peer, uint32_t frame) {
  NetMessage answer;
  answer.type = NetMessageType::State;
  answer.frame = frame;
  for (const auto& [at, json] : gNet.states) {
    if (at == frame && json.size() <= kNetMaxState) answer.state = json;
  }
  SendTo(peer, answer);
}

void FrameKeys(std::vector<PlatformEvent>* keys);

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

// The host hears from someone who is not its player: a spectator coming,
// going or (cut off) misbehaving. Nothing of it touches the game.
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

// ---- during the game -------------------------------------------------------

// The network game is over for this side; from the next frame it plays on
// alone with its own keys.
void Stop(const std::string& why, bool cutOff) {
  gNet.active = false;
  RecordEnd(gNet.frame);  // this frame is no longer the network game's
  PlatformSetFrameKeysHook(nullptr);
  if (cutOff) NetDrop(gNet.link, gNet.peer);
  CloseLink(cutOff ? 0 : 200);
  std::fprintf(stderr, "dravlens: the network game ended: %s\n", why.c_str());
}

// Out of a shop or a battle the network game no longer drives.
void BackToMenu() {
  if (ScreenId != Screen::Battle && ScreenId != Screen::Shop) return;
  BattleState.paused = 0;
  pauseShown = 0;
  ScreenId = Screen::FadeToMenu;
  PlayMusic(0);
}

// A peer gone: a running battle is saved where this side's own saves go,
// and the game returns to the main menu.
void Lost(const std::string& why, bool cutOff) {
  Stop(why, cutOff);
  PlatformSetUserFileAlias(nullptr, nullptr);
  // A spectator's is no battle of its own to keep.
  std::vector<std::string> lines = {"Network game over",
                                    cutOff ? "The other side was cut off" : "The other player is gone"};
  if (!gNet.spectator && ScreenId == Screen::Battle && BattleState.outcome == BattleOutcome::Playing) {
    WriteSaveGame();
    std::fprintf(stderr, "dravlens: the battle is saved: RESUME GAME on the main menu continues it\n");
    lines.push_back("The battle is saved:");
    lines.push_back("RESUME GAME continues it");
  }
  ShowEnding(lines);
  BackToMenu();
}

// Frames and digests come in order, never for a frame this side has played,
// never absurdly far ahead.
bool InOrder(const NetMessage& m) {
  const int64_t last = m.type == NetMessageType::Frame ? gNet.lastFrame : gNet.lastDigest;
  return static_cast<int64_t>(m.frame) > last && m.frame >= gNet.frame && m.frame - gNet.frame < kFramesAhead;
}

// Takes what has arrived, waiting up to `waitMillis` for one event; false
// when the network game ended on it.
bool TakeArrived(uint32_t waitMillis, bool* any) {
  NetEvent event = NetPoll(gNet.link, waitMillis);
  *any = event.type != NetEventType::None;
  if (*any && event.peer != gNet.peer) {
    if (gNet.host) FromOther(event);
    return true;
  }
  if (event.type == NetEventType::Gone && gNet.gone.empty()) gNet.gone = "the other player is gone (the link was closed or lost)";
  if (event.type != NetEventType::Received || !gNet.gone.empty()) return true;
  NetMessage m;
  std::string why;
  if (!DecodeNetMessage(event.bytes.data(), event.bytes.size(), &m, &why)) {
    Lost("the other side sent a damaged message (" + why + ") and was cut off", true);
    return false;
  }
  if (m.type == NetMessageType::Bye) {
    gNet.gone = "the other player left";
    return true;
  }
  if (m.type == NetMessageType::StateAsk) {
    AnswerStateAsk(gNet.peer, m.frame);
    return true;
  }
  const bool queued = m.type == NetMessageType::Frame || m.type == NetMessageType::Digest;
  if (!queued || !InOrder(m) || gNet.frames.size() + gNet.digests.size() >= kMostQueued) {
    Lost("the other side sent a message out of turn and was cut off", true);
    return false;
  }
  (m.type == NetMessageType::Frame ? gNet.lastFrame : gNet.lastDigest) = m.frame;
  Record(event.bytes);
  (m.type == NetMessageType::Frame ? gNet.frames : gNet.digests).push_back(std::move(m));
  return true;
}

bool TakeAllArrived() {
  bool any = true;
  while (any && gNet.gone.empty()) {
    if (!TakeArrived(0, &any)) return false;
  }
  return true;
}

// With nothing left of what the peer sent, a peer that went ends the game.
bool PeerGone() {
  if (gNet.gone.empty() || !gNet.frames.empty()) return false;
  Lost(gNet.gone, false);
  return true;
}

bool ThisSideControls() { return !gNet.spectator && BluesKeysPlay(ScreenId, BattleState.currentTeam) != gNet.host; }

// At a turn's end and every kDigestEvery frames.
bool DigestDue(uint32_t frame) {
  const bool turnEnded = BattleState.currentTeam != gNet.lastTeam || BattleState.turnOver != gNet.lastTurnOver;
  const bool due = frame % kDigestEvery == 0 || (ScreenId == Screen::Battle && gNet.lastScreen == ScreenId && turnEnded);
  gNet.lastTeam = BattleState.currentTeam;
  gNet.lastTurnOver = BattleState.turnOver;
  gNet.lastScreen = ScreenId;
  return due;
}

void Lead(uint32_t frame, std::vector<PlatformEvent>* keys, bool digestDue) {
  if (PeerGone()) return;
  if (!gNet.frames.empty() || !gNet.digests.empty()) {
    Lost("the other side played a frame that was not its own and was cut off", true);
    return;
  }
  if (digestDue) {
    NetMessage digest;
    digest.type = NetMessageType::Digest;
    digest.frame = frame;
    AppendNetDigest(KeptDigest(frame), &digest.digest);
    SendRecorded(digest);
  }
  if (FrameMillis < 1) FrameMillis = 1;
  if (FrameMillis > kNetMaxFrameMillis) FrameMillis = kNetMaxFrameMillis;
  NetMessage m;
  m.type = NetMessageType::Frame;
  m.frame = frame;
  m.millis = static_cast<uint16_t>(FrameMillis);
  for (const PlatformEvent& key : *keys) m.keys.push_back({key.type == PlatformEventType::KeyDown, key.key});
  if (m.keys.size() > kNetMaxFrameKeys) m.keys.resize(kNetMaxFrameKeys);
  keys->resize(m.keys.size());
  SendRecorded(m);
}

// The peer's state at `frame`, asked for and awaited a few seconds; empty
// when it does not come (what else arrives meanwhile is let go: the game
// stops).
std::string AskPeerState(uint32_t frame) {
  NetMessage ask;
  ask.type = NetMessageType::StateAsk;
  ask.frame = frame;
  if (!Send(ask)) return {};
  const Clock::time_point start = Clock::now();
  while (MillisSince(start) < kStateWaitMillis) {
    const NetEvent event = NetPoll(gNet.link, 20);
    if (event.type == NetEventType::Gone && event.peer == gNet.peer) return {};
    if (event.type != NetEventType::Received || event.peer != gNet.peer) continue;
    NetMessage m;
    std::string why;
    if (!DecodeNetMessage(event.bytes.data(), event.bytes.size(), &m, &why)) return {};
    if (m.type == NetMessageType::State && m.frame == frame) return m.state;
  }
  return {};
}

// Both sides' states where they differed: this side's, and the peer's when
// it still had it; what was written, for the message.
std::string WriteDesync(uint32_t frame, const std::string& own) {
  const std::string mine = PlatformUserPath(kDesyncFileName), theirs = PlatformUserPath(kDesyncPeerFileName);
  PlatformWriteWholeFile(mine.c_str(), own.data(), own.size());
  std::remove(theirs.c_str());
  const std::string peer = AskPeerState(frame);
  if (peer.empty() || !PlatformWriteWholeFile(theirs.c_str(), peer.data(), peer.size())) {
    return "this side's state is in " + mine + "; the other side's did not come";
  }
  return "this side's state is in " + mine + ", the other side's in " + theirs;
}

// The controller's digest of this frame, when it sent one, against ours.
void CheckDigest(uint32_t frame) {
  if (gNet.digests.empty() || gNet.digests.front().frame != frame) return;
  std::vector<uint8_t> own;
  AppendNetDigest(KeptDigest(frame), &own);
  const bool same = own == gNet.digests.front().digest;
  gNet.digests.pop_front();
  if (same) return;
  const std::string where = WriteDesync(frame, gNet.states.back().second);
  Stop("the two sides' games differ at frame " + std::to_string(frame) + " (a fault of the game; " + where + ")",
       false);
  // Headless, the run fails; a window says so over the game and goes back
  // to the main menu, the two states kept for a bug report.
  if (PlatformIsHeadless()) {
    RequestQuit(1);
    return;
  }
  PlatformSetUserFileAlias(nullptr, nullptr);
  ShowEnding({"Network game stopped", "The two games differ:", "a fault of the game.", "Both sides' states are",
              "in the user folder", "for a bug report"});
  BackToMenu();
}

void Follow(uint32_t frame, std::vector<PlatformEvent>* keys) {
  keys->clear();
  const Clock::time_point start = Clock::now();
  bool waitShown = false;
  while (gNet.frames.empty()) {
    if (PeerGone()) return;
    bool any = false;
    if (!TakeArrived(10, &any)) return;
    if (!waitShown && MillisSince(start) >= kWaitShownAfterMillis) {
      ShowNotice({"Network game", "Waiting for the other player"});
      waitShown = true;
    }
    // A window closed while it waits ends this side at once.
    if (waitShown && PlatformQuitPending()) {
      PlatformSetOverlay(nullptr, 0);
      Stop("this side's window was closed", false);
      return;
    }
    if (MillisSince(start) >= kFrameWaitMillis) {
      Lost("no frame from the other player for " + std::to_string(kFrameWaitMillis / 1000) + " s", true);
      return;
    }
  }
  if (gNet.frames.front().frame != frame || (!gNet.digests.empty() && gNet.digests.front().frame < frame)) {
    Lost("the other side skipped a frame it had to play and was cut off", true);
    return;
  }
  if (waitShown) PlatformSetOverlay(nullptr, 0);
  const NetMessage m = std::move(gNet.frames.front());
  gNet.frames.pop_front();
  FrameMillis = m.millis;
  for (const NetKey& key : m.keys) {
    PlatformEvent event;
    event.type = key.down ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
    event.key = key.key;
    keys->push_back(event);
  }
  CheckDigest(frame);
}

void FrameKeys(std::vector<PlatformEvent>* keys) {
  if (!gNet.active) {
    keys->clear();  // before the game: nobody's keys
    return;
  }
  const uint32_t frame = gNet.frame;
  const bool digestDue = DigestDue(frame);
  if (!TakeAllArrived()) return;
  if (ThisSideControls()) Lead(frame, keys, digestDue); else Follow(frame, keys);
  if (gNet.active) RecordFrame(frame, *keys);
  ++gNet.frame;
}
}  // namespace

bool BluesKeysPlay(int32_t screenId, int32_t currentTeam) {
  return (screenId == Screen::Shop || screenId == Screen::Battle) && currentTeam == Team::Blue;
}

uint64_t GameDigest() { return StateDigest(StateReport()); }

std::string JoinMismatch(uint16_t hostProtocol, const std::string& hostVersion,
                         const std::vector<uint8_t>& hostData, uint16_t guestProtocol,
                         const std::string& guestVersion, const std::vector<uint8_t>& guestData) {
  if (hostProtocol != guestProtocol) {
    return "the network protocol differs (host " + std::to_string(hostProtocol) + ", guest " +
           std::to_string(guestProtocol) + ")";
  }
  if (hostVersion != guestVersion) {
    return "the game's version differs (host " + hostVersion + ", guest " + guestVersion + ")";
  }
  for (size_t slot = 0; slot < kNetDataSlots; ++slot) {
    const size_t at = slot * kNetDigestBytes;
    if (hostData.size() < at + kNetDigestBytes || guestData.size() < at + kNetDigestBytes ||
        !std::equal(hostData.begin() + at, hostData.begin() + at + kNetDigestBytes, guestData.begin() + at)) {
      return std::string(slot == 0 ? "the player's pack Graph/" : "the game's data Graph/") + kArchiveFiles[slot][0] +
             " differs between host and guest";
    }
  }
  return {};
}

int StartNetGame(const GameOptions& game, int32_t* battleMap) {
  *battleMap = game.battleMap;
  gNet = NetSession();
  gNet.recordPath = game.netRecordPath;
  switch (game.netRole) {
    case NetRole::None: return 0;
    case NetRole::Host: return HostGame(game, battleMap);
    case NetRole::Join: return JoinGame(game, battleMap, false);
    case NetRole::Watch: return JoinGame(game, battleMap, true);
  }
  return 0;
}

bool NetGameRunning() { return gNet.active; }

void EndNetGame() {
  if (!gNet.link) return;
  if (gNet.active) RecordEnd(gNet.frame > 0 ? gNet.frame - 1 : 0);  // the frame the quit came in
  if (gNet.active) {
    NetMessage bye;
    bye.type = NetMessageType::Bye;
    Send(bye);
    for (int spectator : gNet.spectators) SendTo(spectator, bye);
  }
  gNet.active = false;
  PlatformSetFrameKeysHook(nullptr);
  CloseLink(1000);
}
