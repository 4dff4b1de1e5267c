// The network game's frames: at each one the side in control sends its
// length and keys and the other plays them, the controller's digests
// checked against this side's own, until a peer goes or the games differ.
#include <cstdio>

#include "battle/battle_state.h"
#include "battle/save_game.h"
#include "core/frame_clock.h"
#include "core/screen_id.h"
#include "frontend/pause_menu.h"
#include "shell/net_game.h"
#include "shell/net_game_internal.h"
#include "shell/port_notice.h"
#include "shell/reports.h"
#include "sound/sound.h"
#include "terrain/terrain_file.h"

namespace NetPlay {
namespace {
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

// This side's digest of the frame, its state kept for a peer to ask for.
uint64_t KeptDigest(uint32_t frame) {
  std::string json = StateReport();
  const uint64_t digest = StateDigest(json);
  json += "\n";
  if (gNet.states.size() >= kStatesKept) gNet.states.pop_front();
  gNet.states.emplace_back(frame, std::move(json));
  return digest;
}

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

}  // namespace

uint64_t StateDigest(const std::string& json) {
  const std::vector<uint8_t> terrain = TerrainFileBytes();
  return NetDigest(NetDigest(kNetDigestStart, json.data(), json.size()), terrain.data(), terrain.size());
}

void AnswerStateAsk(int peer, uint32_t frame) {
  NetMessage answer;
  answer.type = NetMessageType::State;
  answer.frame = frame;
  for (const auto& [at, json] : gNet.states) {
    if (at == frame && json.size() <= kNetMaxState) answer.state = json;
  }
  SendTo(peer, answer);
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
}  // namespace NetPlay
