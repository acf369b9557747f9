/*
 * Turns a received packet into typed messages in two steps: splitPacket cuts the packet at its
 * size fields, then decodeMessage reads one body into the matching alternative of Message. Bad
 * input comes back as a value, either the failure text of SplitPacket or a MalformedMessage. The
 * spans in the results are views into the packet's bytes, so the packet must outlive them.
 */
#include "messages.h"

#include <fmt/format.h>

namespace netlayer {

SplitPacket splitPacket(std::span<const std::uint8_t> packet) {
    SplitPacket out;
    if (packet.empty()) {
        out.failure = "an empty packet";
        return out;
    }
    MessageReader r(packet);
    while (!r.atEnd()) {
        const std::uint16_t size = r.readU16();
        const std::int16_t type = r.readI16();
        // One check covers both header reads. With three bytes left, the size reads well but the
        // type is cut short, and the split ends here.
        if (!r.ok()) {
            out.failure = "a message header cut short";
            break;
        }
        // Checked before first(size) below, which is undefined past the end of the span. A size of
        // 5 with 3 bytes left stops the split.
        if (size > r.remaining()) {
            out.failure = fmt::format("a message of type {} says {} bytes, {} follow", type, size,
                                      r.remaining());
            break;
        }
        // With 12 bytes left and a size of 5, the message gets the first 5 and the new reader
        // starts on the other 7. A size of 0 still makes a message, with an empty body.
        const auto rest = r.readRest();
        out.messages.push_back({type, rest.first(size)});
        r = MessageReader(rest.subspan(size));
    }
    return out;
}

namespace {

// Lets the cases below read field after field without checking: a failed read or a leftover byte
// shows up in finish(), and the half-filled message is discarded.
template <typename T> Message finished(MessageReader& r, std::int16_t type, T message) {
    if (!r.finish()) {
        return MalformedMessage{type, r.failure()};
    }
    return message;
}

std::uint32_t readControllerId(MessageReader& r) {
    const std::uint32_t id = r.readPacked();
    // A read that already failed keeps its own reason. 31 passes and 32 fails the reader, so the
    // id returned here is then discarded by finished().
    if (r.ok() && id > kMaxControllerId) {
        r.fail(fmt::format("controller id {} (at most {})", id, kMaxControllerId));
    }
    return id;
}

} // namespace

Message decodeMessage(const RawMessage& raw) {
    MessageReader r(raw.body);
    const std::int16_t type = raw.type;
    if (type >= kFirstCustomMessage) {
        return CustomMessage{type, raw.body};
    }
    switch (static_cast<MessageType>(type)) {
    case MessageType::Call:
    case MessageType::Command: {
        RemoteCall call;
        call.command = static_cast<MessageType>(type) == MessageType::Command;
        call.callId = r.readPacked();
        call.objectId = r.readPacked();
        call.args = r.readRest();
        return finished(r, type, call);
    }
    case MessageType::ObjectSpawn: {
        ObjectSpawn spawn;
        spawn.netId = r.readPacked();
        spawn.kind = r.readPacked();
        spawn.controllerId = r.readPackedSigned();
        // The accepted range is -1 to 31. The cast keeps the comparison signed: against the
        // unsigned constant, -1 would become 4294967295 and be refused.
        if (r.ok() && (spawn.controllerId < -1 ||
                       spawn.controllerId > static_cast<std::int32_t>(kMaxControllerId))) {
            r.fail(fmt::format("controller id {}", spawn.controllerId));
        }
        spawn.state = r.readRest();
        return finished(r, type, spawn);
    }
    case MessageType::ObjectDestroy: {
        ObjectDestroy destroy{r.readPacked()};
        return finished(r, type, destroy);
    }
    case MessageType::StateUpdate: {
        StateUpdate update;
        update.netId = r.readPacked();
        update.state = r.readRest();
        return finished(r, type, update);
    }
    case MessageType::AddPlayer: {
        AddPlayer add{readControllerId(r)};
        return finished(r, type, add);
    }
    case MessageType::RemovePlayer: {
        RemovePlayer remove{readControllerId(r)};
        return finished(r, type, remove);
    }
    case MessageType::ReadyRequest: {
        ReadyRequest ready;
        ready.netId = r.readPacked();
        ready.ready = r.readBool();
        return finished(r, type, ready);
    }
    case MessageType::ReadyChanged: {
        ReadyChanged ready;
        ready.netId = r.readPacked();
        ready.ready = r.readBool();
        return finished(r, type, ready);
    }
    case MessageType::ScreenChange: {
        ScreenChange change{r.readString()};
        return finished(r, type, change);
    }
    case MessageType::ScreenReady: {
        ScreenReady ready{r.readString()};
        return finished(r, type, ready);
    }
    case MessageType::AddPlayerRefused: {
        AddPlayerRefused refused{r.readPacked()};
        return finished(r, type, refused);
    }
    }
    // Reached by types below the custom range that have no case, negative ones included. The body
    // is left unread.
    return UnknownMessage{type};
}

} // namespace netlayer
