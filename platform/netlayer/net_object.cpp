/*
 * Moves an object's synchronised values and its calls between their local form and bytes.
 * markDirty collects bits in dirty_, writeState picks the values by those bits, and readState
 * takes them back in the same order, so the two must keep one layout. Received calls are found by
 * id in handlers_, and outgoing ones go through the node.
 */
#include "net_object.h"

#include "node.h"

#include <fmt/format.h>

namespace netlayer {

void SyncedBase::markDirty() {
    owner_.dirty_ |= bit_;
}

bool SyncedBase::onHost() const {
    return owner_.isServer();
}

bool SyncedBase::enterHook() {
    // The flag belongs to the object, not to one value, so a hook that sets a sibling value does
    // not start a second hook. After a true result leaveHook must follow, or later calls keep
    // returning false.
    if (!owner_.isServer() || owner_.inHook_) {
        return false;
    }
    owner_.inHook_ = true;
    return true;
}

void SyncedBase::leaveHook() {
    owner_.inHook_ = false;
}

NetObject::~NetObject() {
    if (node_ != nullptr) {
        node_->forget(*this);
    }
}

bool NetObject::isServer() const {
    return node_ != nullptr && node_->isHost();
}

void NetObject::writeState(MessageWriter& w, bool initial) const {
    writeBasePart(w);
    if (initial) {
        for (const auto& v : values_) {
            v->write(w);
        }
        return;
    }
    // The bits stay set after writing, so the same update can be written for several connections
    // before clearDirty().
    w.writePacked(dirty_);
    for (const auto& v : values_) {
        if ((dirty_ & v->bit()) != 0) {
            v->write(w);
        }
    }
}

bool NetObject::readState(MessageReader& r, bool initial) {
    std::function<void()> applyBase = readBasePart(r);
    std::uint32_t mask = 0;
    if (initial) {
        // Three values give 8 - 1 = 7. The 64-bit shift keeps 32 values defined, where a 32-bit
        // one would not be.
        mask = values_.empty() ? 0 : static_cast<std::uint32_t>((1ull << values_.size()) - 1);
    } else {
        mask = r.readPacked();
        const std::uint64_t known = (1ull << values_.size()) - 1;
        // With three values the known bits are 7, so a mask of 9 is refused for its bit 8: there
        // is no value to read for it.
        if (r.ok() && (mask & ~known) != 0) {
            r.fail(fmt::format("a dirty mask {:#x} with bits of no value", mask));
        }
    }
    for (const auto& v : values_) {
        if (r.ok() && (mask & v->bit()) != 0) {
            v->readPending(r);
        }
    }
    // Up to here values were read only into their pending place, so a failure drops them and
    // leaves the object as it was.
    if (!r.finish()) {
        for (const auto& v : values_) {
            v->discardPending();
        }
        return false;
    }
    if (applyBase) {
        applyBase();
    }
    for (const auto& v : values_) {
        v->applyPending(!initial);
    }
    return true;
}

bool NetObject::dispatch(std::uint32_t callId, MessageReader& args) {
    auto it = handlers_.find(callId);
    if (it == handlers_.end()) {
        return false;
    }
    // The handler may destroy this object: it runs last.
    auto run = it->second.run;
    // Called through the copy, because destroying the object also frees handlers_ and the function
    // stored there.
    return run(args);
}

const CallInfo* NetObject::findCall(std::uint32_t callId) const {
    auto it = handlers_.find(callId);
    return it == handlers_.end() ? nullptr : &it->second.call;
}

void NetObject::sendRemote(const CallInfo& call, ConnectionId to,
                           std::span<const std::uint8_t> args) {
    if (node_ == nullptr) {
        // Not spawned: nowhere to send it.
        return;
    }
    node_->sendRemote(*this, call, to, args);
}

} // namespace netlayer
