// Writes the seed corpus of state_fuzz into the folder given as the only argument: a few small
// states, the largest saves a match makes (a field of 12 with a 1080 x 1920 preview), a path
// list, generic streams with null runs, references and inline structs, and a save whose list
// claims more slots than its bytes can back.
#include "hostile_streams.h"
#include "match/state_stream.h"
#include "nrbf/writer.h"
#include "test_states.h"
#include "tiny_state.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

void save(const std::filesystem::path& dir, const char* name, const nrbf::Bytes& bytes) {
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

nrbf::Bytes sparseObjectArray() {
    nrbf::Document doc;
    std::vector<nrbf::Value> values(300, nrbf::Null{});
    values[2] = doc.add(nrbf::StringObject{"é"});
    values[3] = values[2];
    values[7] = nrbf::Primitive{std::int64_t{-5}};
    doc.root = doc.add(nrbf::ArrayObject{
        nrbf::ArrayKind::Single, {300}, {}, nrbf::MemberType::object(), std::move(values)});
    return nrbf::write(doc);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    using namespace lexidice;
    save(dir, "fresh.bin", writeState(GameState{}));
    save(dir, "tiny.bin", writeState(statetest::tinyState()));
    save(dir, "field3.bin", writeState(statetest::fieldState(3, true, 189)));
    GameState mid = statetest::midMatchState();
    mid.preview.reset();
    save(dir, "mid_match.bin", writeState(mid));
    save(dir, "field12_portrait.bin",
         writeState(statetest::fieldState(12, true, statetest::kPreview1080x1920)));
    GameState full = statetest::fieldState(12, true, statetest::kPreview1080x1920);
    for (int i = 0; i < 300; ++i) {
        Path extra = statetest::laidWord("ABCDEFGHIJKL", i % 12, 0, 12);
        extra.isExtra = true;
        extra.isSeen = true;
        extra.user = "ANNA";
        full.lst.push_back(std::move(extra));
    }
    save(dir, "field12_many_words.bin", writeState(full));
    save(dir, "path_list.bin", writePathList(statetest::fieldState(4, false).lst));
    save(dir, "huge_list_claim.bin", statetest::saveClaimingAHugeList());
    save(dir, "sparse_objects.bin", sparseObjectArray());
    return 0;
}
