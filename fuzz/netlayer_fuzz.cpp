// libFuzzer target: the network message decoder on arbitrary packets.
//
// Besides "no crash, no leak, no undefined behaviour" it checks that the bounded reader accepts
// only canonical bytes: arguments of a known call, and a lobby entry's full state, that read
// well are written again to exactly the bytes they were read from.
#include "netlayer/messages.h"
#include "netlayer_calls.h"

#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

void expectSameBytes(std::span<const std::uint8_t> read, const netlayer::MessageWriter& again,
                     const char* what) {
    if (!std::equal(read.begin(), read.end(), again.bytes().begin(), again.bytes().end())) {
        std::fprintf(stderr, "invariant broken: %s does not write back to its bytes\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const netlayer::SplitPacket split = netlayer::splitPacket({data, size});
    for (const netlayer::RawMessage& raw : split.messages) {
        const netlayer::Message message = netlayer::decodeMessage(raw);
        if (const auto* call = std::get_if<netlayer::RemoteCall>(&message)) {
            netlayer::MessageReader r(call->args);
            netlayer::MessageWriter again;
            if (netfuzz::rereadCall(call->callId, r, again)) {
                expectSameBytes(call->args, again, "a call's arguments");
            }
        } else if (const auto* spawn = std::get_if<netlayer::ObjectSpawn>(&message)) {
            netlayer::MessageReader r(spawn->state);
            netlayer::MessageWriter again;
            if (netfuzz::rereadEntryState(r, again)) {
                expectSameBytes(spawn->state, again, "a lobby entry's state");
            }
        } else if (const auto* custom = std::get_if<netlayer::CustomMessage>(&message)) {
            netlayer::MessageReader r(custom->body);
            (void)r.readString();
            (void)r.finish();
        }
    }
    return 0;
}
