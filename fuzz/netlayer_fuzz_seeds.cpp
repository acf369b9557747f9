// Writes the seed corpus of netlayer_fuzz into the folder given as the only argument: one packet
// per message kind the game sends, with real arguments, and one packet of several messages.
#include "netlayer/message_writer.h"
#include "netlayer/wire_value.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace netlayer;
using Bytes = std::vector<std::uint8_t>;

// Builds one whole message: `body` appends the fields, then finish() has to run before take()
// hands over the bytes. The result can stand alone as a packet or be joined to others.
Bytes message(MessageType type, const std::function<void(MessageWriter&)>& body) {
    MessageWriter w(type);
    body(w);
    w.finish();
    return w.take();
}

// The id and the 3 go ahead of the arguments. What `args` writes must match, in type and order,
// the entry for `id` in netfuzz::rereadCall; otherwise the arguments may not read there and the
// byte comparison is skipped.
Bytes call(MessageType type, std::uint32_t id, const std::function<void(MessageWriter&)>& args) {
    return message(type, [&](MessageWriter& w) {
        w.writePacked(id);
        w.writePacked(3);
        args(w);
    });
}

// Binary mode keeps a 0x0A byte from growing into two on Windows. An existing file of the same
// name is replaced, so a second run renews the seeds.
void save(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const Int16Array xs{{0, 1, 2, 3}};
    const Int16Array ys{{5, 5, 5, 5}};
    save(dir, "cmd_name.bin", call(MessageType::Command, 0xaf9e7cb2, [](MessageWriter& w) {
             writeValues(w, std::string("ANNA"));
         }));
    save(dir, "cmd_word.bin", call(MessageType::Command, 0x24ef0f6d, [&](MessageWriter& w) {
             writeValues(w, std::string("WORD"), std::string("ANNA"), xs, ys);
         }));
    // The types are spelled out because this id is read as int, int, bool, bool, float, float,
    // int.
    save(dir, "rpc_settings.bin", call(MessageType::Call, 0x235bfcb8, [](MessageWriter& w) {
             writeValues(w, std::int32_t{3}, std::int32_t{5}, true, false, 0.15f, 25.0f,
                         std::int32_t{0});
         }));
    save(dir, "rpc_verdict.bin", call(MessageType::Call, 0xd11573df, [&](MessageWriter& w) {
             writeValues(w, u'F', std::string("WORD"), std::string("ANNA"), xs, ys);
         }));
    save(dir, "target_synsym.bin", call(MessageType::Call, 0x001dc8e7, [](MessageWriter& w) {
             writeValues(w, ByteArray{Bytes(2000, 0x5A)});
         }));
    // Three leading values come before the state, which then follows the order of
    // netfuzz::rereadEntryState: eleven values from the first uint32 to the closing bool. The last
    // counter is negative so that a signed value is covered too.
    const Bytes spawn = message(MessageType::ObjectSpawn, [](MessageWriter& w) {
        w.writePacked(3);
        w.writePacked(1);
        w.writePackedSigned(-1);
        writeValues(w, std::uint32_t{1}, std::uint8_t{2}, false, std::string("BOB"),
                    Color{0, 1, 1, 1}, std::int32_t{0}, std::int32_t{1}, std::int32_t{2},
                    std::int32_t{3}, std::int32_t{-4}, false);
    });
    save(dir, "spawn_entry.bin", spawn);
    // Finished messages laid end to end form one packet, here the spawn and five more, which gives
    // splitPacket boundaries to find.
    Bytes several = spawn;
    for (const Bytes& m :
         {message(MessageType::StateUpdate,
                  [](MessageWriter& w) {
                      w.writePacked(3);
                      writeValues(w, std::uint32_t{1}, std::uint8_t{2}, true, std::uint32_t{5},
                                  std::string("BOB"), std::int32_t{7});
                  }),
          message(MessageType::ReadyChanged,
                  [](MessageWriter& w) {
                      w.writePacked(3);
                      w.writeBool(true);
                  }),
          message(MessageType::ScreenChange,
                  [](MessageWriter& w) { w.writeString("Scenes/wcube"); }),
          message(MessageType::ObjectDestroy, [](MessageWriter& w) { w.writePacked(3); }),
          message(MessageType::AddPlayer, [](MessageWriter& w) { w.writePacked(0); })}) {
        several.insert(several.end(), m.begin(), m.end());
    }
    save(dir, "several.bin", several);
    // This type is given as a plain number, which message() does not take, so the writer is used
    // directly; the body stays empty.
    MessageWriter kicked(std::int16_t{48});
    kicked.finish();
    save(dir, "kicked.bin", kicked.take());
    return 0;
}
