// The network game's entry points and the link both the handshake and the
// frames send over; the handshake, the frames and the recording have files
// of their own (net_game_internal.h).
#include "shell/net_game.h"

#include <algorithm>

#include "battle/battle_state.h"
#include "core/screen_id.h"
#include "shell/net_game_internal.h"
#include "shell/reports.h"

namespace NetPlay {
NetSession gNet;

uint32_t MillisSince(Clock::time_point start) {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

bool SendTo(int peer, const NetMessage& message) {
  std::vector<uint8_t> bytes;
  if (!EncodeNetMessage(message, &bytes) || !NetSend(gNet.link, peer, bytes)) return false;
  NetFlush(gNet.link);
  return true;
}

bool Send(const NetMessage& message) { return SendTo(gNet.peer, message); }

void Record(const std::vector<uint8_t>& bytes) {
  // Both players' frames and digests come through here, this side's own from SendRecorded and the
  // guest's from TakeArrived, so the log keeps them in the order they were sent or taken.
  if (!gNet.host) return;
  gNet.log.push_back(bytes);
  // The result is not looked at: a send that fails to a spectator does not stop the two players.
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
  // EndNetGame takes a null link to mean there is nothing left to end, so it does nothing after
  // Stop has closed the game in mid-run.
  gNet.link = nullptr;
}
}  // namespace NetPlay

using NetPlay::gNet;

bool BluesKeysPlay(int32_t screenId, int32_t currentTeam) {
  // ThisSideControls compares this with gNet.host: on Blue's turn it is true, so the host (true !=
  // true) follows and the guest (true != false) leads; on any other screen or turn it is false and
  // the host leads.
  return (screenId == Screen::Shop || screenId == Screen::Battle) && currentTeam == Team::Blue;
}

uint64_t GameDigest() { return NetPlay::StateDigest(StateReport()); }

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
    // A digest list too short for this slot counts as a difference, and the size tests come first
    // so that std::equal never reads past either end.
    if (hostData.size() < at + kNetDigestBytes || guestData.size() < at + kNetDigestBytes ||
        !std::equal(hostData.begin() + at, hostData.begin() + at + kNetDigestBytes, guestData.begin() + at)) {
      return std::string(slot == 0 ? "the player's pack Graph/" : "the game's data Graph/") +
             NetPlay::kArchiveFiles[slot][0] + " differs between host and guest";
    }
  }
  return {};
}

int StartNetGame(const GameOptions& game, int32_t* battleMap) {
  *battleMap = game.battleMap;
  gNet = NetPlay::NetSession();
  // Set after the reset above, which would empty it.
  gNet.recordPath = game.netRecordPath;
  switch (game.netRole) {
    case NetRole::None: return 0;
    case NetRole::Host: return NetPlay::HostGame(game, battleMap);
    case NetRole::Join: return NetPlay::JoinGame(game, battleMap, false);
    case NetRole::Watch: return NetPlay::JoinGame(game, battleMap, true);
  }
  return 0;
}

bool NetGameRunning() { return gNet.active; }

void EndNetGame() {
  if (!gNet.link) return;
  // FrameKeys has already counted on past the frame it served: after frame 120 gNet.frame is 121,
  // so the quit goes to 120. The test for 0 keeps the unsigned subtraction from wrapping.
  if (gNet.active) NetPlay::RecordEnd(gNet.frame > 0 ? gNet.frame - 1 : 0);  // the frame the quit came in
  if (gNet.active) {
    NetMessage bye;
    bye.type = NetMessageType::Bye;
    NetPlay::Send(bye);
    for (int spectator : gNet.spectators) NetPlay::SendTo(spectator, bye);
  }
  gNet.active = false;
  // FrameKeys empties the key list while no game is active, so a hook left in place would swallow
  // this side's own keys.
  PlatformSetFrameKeysHook(nullptr);
  NetPlay::CloseLink(1000);
}
