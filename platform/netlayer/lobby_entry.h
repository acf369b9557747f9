// LobbyEntry: the base of a joined player's lobby entry. It holds the entry's slot and ready
// flag, which the host keeps and every node mirrors; its state starts with them (packed 1, the
// slot as one byte, the ready flag) before the derived entry's values. The local player's entry
// asks the host to be ready or to leave.
#pragma once

#include "net_object.h"

#include <cstdint>

namespace netlayer {

class LobbyEntry : public NetObject {
public:
    using NetObject::NetObject;

    /// The slot in the host's lobby, 0 up to the lobby's maximum players − 1.
    std::uint8_t slot() const { return slot_; }
    bool readyToBegin() const { return ready_; }

    /// Asks the host to mark this entry ready (or not); only this node's own entry.
    void sendReadyRequest(bool ready = true);
    /// Asks the host to remove this entry from the lobby; only this node's own entry.
    void removeFromLobby();

    /// The ready flag changed (on every client, the host's own included, as the host tells it).
    virtual void onClientReady(bool /*ready*/) {}

protected:
    void writeBasePart(MessageWriter& w) const override;
    std::function<void()> readBasePart(MessageReader& r) override;

private:
    friend class Node;
    std::uint8_t slot_ = 0;
    bool ready_ = false;
};

} // namespace netlayer
