/*
 * Writes a lobby entry's slot and ready flag and reads them back in the same order, and passes
 * ready and leave requests to the node, doing nothing while there is none.
 */
#include "lobby_entry.h"

#include "node.h"

namespace netlayer {

void LobbyEntry::writeBasePart(MessageWriter& w) const {
    w.writePacked(1);
    w.writeByte(slot_);
    w.writeBool(ready_);
}

std::function<void()> LobbyEntry::readBasePart(MessageReader& r) {
    const std::uint32_t marker = r.readPacked();
    const std::uint8_t slot = r.readByte();
    const bool ready = r.readBool();
    if (r.ok() && marker != 1) {
        r.fail("a lobby entry's part without its marker 1");
    }
    // The fields change only when this function is run, so the caller can check the reader first.
    return [this, slot, ready] {
        slot_ = slot;
        ready_ = ready;
    };
}

void LobbyEntry::sendReadyRequest(bool ready) {
    if (node() != nullptr) {
        node()->requestReady(*this, ready);
    }
}

void LobbyEntry::removeFromLobby() {
    if (node() != nullptr) {
        node()->removeLocalPlayer(*this);
    }
}

} // namespace netlayer
