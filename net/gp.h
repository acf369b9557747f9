// GP: one player of a networked match. The host makes it from the player's lobby entry when the
// player's node has loaded the match screen; the network node mirrors it on every node. It
// carries the player's counters as synchronised values (set only by the host) and is the one
// channel of the match's commands (a client to the host, through its own player's object) and
// calls (the host to every client or to one connection). Words are judged on the host; the
// verdicts go out through a lobby entry (LobbyPlayer::RpcConfirmationResult).
#pragma once

#include "match/match_network.h"
#include "netlayer/net_object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace lexidice {

class Cmgr;

inline constexpr netlayer::CallInfo kCmdFinished{0x2f6f78bb, "CmdFinished",
                                                 netlayer::CallKind::Command};
inline constexpr netlayer::CallInfo kCmdStartTimer{0x6e658a0c, "CmdStartTimer",
                                                   netlayer::CallKind::Command};
inline constexpr netlayer::CallInfo kCmdSynSym{0x4c63e968, "CmdSynSym",
                                               netlayer::CallKind::Command};
inline constexpr netlayer::CallInfo kCmdPlayerReady{0xece66a59, "CmdPlayerReady",
                                                    netlayer::CallKind::Command};
inline constexpr netlayer::CallInfo kCmdWordConfirm{0x24ef0f6d, "CmdWordConfirm",
                                                    netlayer::CallKind::Command};
inline constexpr netlayer::CallInfo kCmdIsGain{0x3aed5e52, "CmdIsGain",
                                               netlayer::CallKind::Command};
inline constexpr netlayer::CallInfo kCmdHintRenew{0xf7fb891d, "CmdHintRenew",
                                                  netlayer::CallKind::Command};
inline constexpr netlayer::CallInfo kRpcFinished{0x2c5f6691, "RpcFinished",
                                                 netlayer::CallKind::ClientCall};
inline constexpr netlayer::CallInfo kRpcStartTimer{0xef115a62, "RpcStartTimer",
                                                   netlayer::CallKind::ClientCall};
inline constexpr netlayer::CallInfo kRpcIsGain{0x698ac9a8, "RpcIsGain",
                                               netlayer::CallKind::ClientCall};
inline constexpr netlayer::CallInfo kRpcGetStat{0x489208cb, "RpcGetStat",
                                                netlayer::CallKind::ClientCall};
inline constexpr netlayer::CallInfo kTargetWDeselect{0xb2f3e74c, "TargetWDeselect",
                                                     netlayer::CallKind::TargetCall};
inline constexpr netlayer::CallInfo kTargetSynSym{0x001dc8e7, "TargetSynSym",
                                                  netlayer::CallKind::TargetCall};

inline constexpr const char* kGainLimitWait =
    "Wait until another players finished or gain the limit!";

class GP : public netlayer::NetObject {
public:
    /// The kind the node spawns its mirrors by.
    static constexpr std::uint32_t kKind = 2;
    /// Words of one sender that may wait for the judge at once; more are refused.
    static constexpr std::size_t kMostWaitingWords = 8;

    explicit GP(engine::App& app);
    ~GP() override;

    netlayer::Synced<netlayer::Color>& playerColor = synced(netlayer::Color{1, 1, 1, 1});
    netlayer::Synced<std::string>& playerName = synced<std::string>("");
    netlayer::Synced<std::int32_t>& wc =
        synced<std::int32_t>(0, [this](const std::int32_t& v) { OnWord(v); });
    netlayer::Synced<std::int32_t>& ec =
        synced<std::int32_t>(0, [this](const std::int32_t& v) { OnError(v); });
    netlayer::Synced<std::int32_t>& hc =
        synced<std::int32_t>(0, [this](const std::int32_t& v) { OnHint(v); });
    netlayer::Synced<std::int32_t>& xc =
        synced<std::int32_t>(0, [this](const std::int32_t& v) { OnExtra(v); });
    netlayer::Synced<std::int32_t>& sc =
        synced<std::int32_t>(0, [this](const std::int32_t& v) { OnScore(v); });
    netlayer::Synced<bool>& loaded = synced(false, [this](const bool& b) { OnLoaded(b); });
    netlayer::Synced<bool>& isGainLimit = synced(false, [this](const bool& b) { OnGainLimit(b); });

    // Commands: through this node's own object to the host; on the host they run at once.
    void CmdFinished(int status);
    void CmdStartTimer();
    void CmdSynSym();
    void CmdPlayerReady(const std::string& name);
    void CmdWordConfirm(const std::string& w, const std::string& user,
                        const std::vector<std::int16_t>& x, const std::vector<std::int16_t>& y);
    void CmdIsGain(const std::string& nm);
    void CmdHintRenew(const std::string& user_name);
    // Calls from the host.
    void RpcFinished(int status);
    void RpcStartTimer();
    void RpcIsGain(const std::string& nm);
    void RpcGetStat();
    void TargetWDeselect(netlayer::ConnectionId c);
    void TargetSynSym(netlayer::ConnectionId con, const std::vector<std::uint8_t>& b);

    /// Host: the judge's verdict on a word this player sent: counters, score, broadcast.
    void applyVerdict(char16_t verdict, const std::string& w, const std::string& user,
                      const std::vector<std::int16_t>& x, const std::vector<std::int16_t>& y);

    /// Once per frame: the all-together wait, the field answer's wait, a finish request.
    void step();
    MatchPlayerFigures figures() const;

    void onStartClient() override;
    void onNetworkDestroy() override;

private:
    void OnWord(std::int32_t w);
    void OnError(std::int32_t e);
    void OnHint(std::int32_t h);
    void OnExtra(std::int32_t e);
    void OnScore(std::int32_t s);
    void OnLoaded(bool b);
    void OnGainLimit(bool b);

    // The host's side of the commands.
    void finishedOnHost(std::int32_t status);
    void startTimerOnHost();
    void playerReadyOnHost(const std::string& name);
    void wordConfirmOnHost(const std::string& w, const std::string& user,
                           const std::vector<std::int16_t>& x, const std::vector<std::int16_t>& y);
    void isGainOnHost(const std::string& nm);
    void hintRenewOnHost(const std::string& name);
    // Every node's side of the calls.
    void finishedHere(std::int32_t status);
    void startTimerHere();
    void isGainHere(const std::string& nm);
    void synSymHere(const std::vector<std::uint8_t>& b);

    /// A command that names a player must name the sender's own: else it is dropped, logged.
    bool namesSender(const std::string& name, const char* command) const;
    void answerFieldRequest();
    Cmgr* cmgr() const;
    bool isClientNode() const;
    void refreshStandings() const;
    friend void finishIfAllAtLimit(engine::App& app);

    engine::App& app_;
    /// The all-together wait: 0 not begun, 1 for every player object, 2 for every field, 3 done.
    int together_ = 0;
    double togetherNext_ = 0.0;
    double togetherSince_ = 0.0;
    /// Host: a field request from this player waits for the host's own field.
    bool fieldAsked_ = false;
    double fieldAskedAt_ = 0.0;
    /// Host: every laid word is seen; the finish goes out next frame, after the verdict.
    bool finishPending_ = false;
    bool gone_ = false;
};

/// Every live match player of the App, in the order the network node lists them.
std::vector<GP*> matchPlayers(engine::App& app);
/// Host, after a player left: when everyone still here is at the error limit, the match ends.
void finishIfAllAtLimit(engine::App& app);
/// The live match player named `name`; null when there is none.
GP* matchPlayerNamed(engine::App& app, const std::string& name);

} // namespace lexidice
