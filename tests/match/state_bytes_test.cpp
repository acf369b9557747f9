// The stream of a tiny state (a 1 x 1 field, one laid word) against bytes worked out by hand
// from the format description: record by record, ids drawn in the order objects are met.
#include "match/state_stream.h"
#include "stream_bytes.h"
#include "tiny_state.h"

#include <gtest/gtest.h>

namespace {

using streamtest::StreamBytes;

std::vector<std::uint8_t> tinyStateBytes() {
    StreamBytes b;
    b.hex("00 01000000 FFFFFFFF 01000000 00000000");       // header, root 1
    b.hex("0C 02000000").lps("lexidice");                  // library 2
    b.hex("05 01000000").lps("GameState").hex("1A000000"); // 26 members
    for (const char* name :
         {"md5",        "version",   "me",      "rule",     "score",       "sz",
          "hintcnt",    "extrascnt", "errcnt",  "errlim",   "allow_hints", "isHintable",
          "guessedAll", "hint_word", "dir",     "isBack",   "play_time",   "t_lim",
          "lst",        "sym",       "preview", "mcam_vec", "smcam_vec",   "fld_vec",
          "angles",     "loaded"}) {
        b.lps(name);
    }
    // BinaryTypes: 4 strings, 9 primitives, a string, a primitive, isBack, 2 primitives, lst,
    // sym, preview, 4 classes, a primitive.
    b.hex("01 01 01 01 00 00 00 00 00 00 00 00 00 01 00 03 00 00 03 03 07 04 04 04 04 00");
    b.hex("08 08 08 08 08 08 01 01 01 08"); // score … errlim Int32, flags Boolean, dir
    b.lps("System.Boolean[,]");             // isBack
    b.hex("06 0B");                         // play_time Double, t_lim Single
    b.lps("System.Collections.Generic.List`1[[Path, lexidice]]");
    b.lps("System.Char[,,]");
    b.hex("02"); // preview: Byte[]
    for (int i = 0; i < 3; ++i) {
        b.lps("Vector3").hex("02000000");
    }
    b.lps("Vector3[,,]").hex("02000000");
    b.hex("01");       // loaded Boolean
    b.hex("02000000"); // library of GameState
    // values
    b.hex("0A");                                                    // md5 null
    b.hex("06 03000000").lps("20.09.18");                           // version: string 3
    b.hex("06 04000000").lps("A");                                  // me: string 4
    b.hex("06 05000000").lps("DEFAULT");                            // rule: string 5
    b.hex("07000000 01000000 00000000 00000000 01000000 FFFFFFFF"); // score … errlim
    b.hex("01 01 00");                   // allow_hints, isHintable, guessedAll
    b.hex("06 06000000 00");             // hint_word: "" as string 6
    b.hex("0F000000");                   // dir 15
    b.hex("09 07000000");                // isBack -> 7
    b.hex("000000000000F83F");           // play_time 1.5
    b.hex("000080BF");                   // t_lim -1
    b.hex("09 08000000 09 09000000 0A"); // lst -> 8, sym -> 9, preview null
    b.hex("05 F6FFFFFF").lps("Vector3").hex("03000000").lps("x").lps("y").lps("z");
    b.hex("00 00 00 0B 0B 0B 02000000");
    b.hex("00000000 0000803F 000020C1");                      // mcam_vec (0, 1, -10), id -10
    b.hex("01 F5FFFFFF F6FFFFFF 00000000 00000000 00000000"); // smcam_vec, id -11
    b.hex("01 F4FFFFFF F6FFFFFF 0000803F 00000040 00004040"); // fld_vec (1, 2, 3), id -12
    b.hex("0A 00");                                           // angles null, loaded false
    // isBack: bool[1, 1] = {true}
    b.hex("07 07000000 02 02000000 01000000 01000000 00 01 01");
    // lst: the generic list, _items -> 13, _size 1, _version 1
    b.hex("04 08000000").lps("System.Collections.Generic.List`1[[Path, lexidice]]");
    b.hex("03000000").lps("_items").lps("_size").lps("_version");
    b.hex("04 00 00").lps("Path[]").hex("02000000 08 08");
    b.hex("09 0D000000 01000000 01000000");
    // sym: char[1, 1, 6] = A … F
    b.hex("07 09000000 02 03000000 01000000 01000000 06000000 00 03 41 42 43 44 45 46");
    // _items: Path[4], the path -> 14, then a run of three nulls
    b.hex("07 0D000000 00 01000000 04000000 04").lps("Path").hex("02000000");
    b.hex("09 0E000000 0D 03");
    // the path: word is "A", the string of `me` (the meeting draws 15); x -> 16, y -> 17
    b.hex("05 0E000000").lps("Path").hex("08000000");
    for (const char* name : {"word", "x", "y", "face", "user", "isExtra", "isSeen", "ptr"}) {
        b.lps(name);
    }
    b.hex("01 07 07 00 01 00 00 00 07 07 07 01 01 08 02000000");
    b.hex("09 04000000 09 10000000 09 11000000 0100 0A 00 01 01000000");
    b.hex("0F 10000000 01000000 07 0000"); // x = {0}
    b.hex("0F 11000000 01000000 07 0000"); // y = {0}
    b.hex("0B");
    return b.bytes();
}

TEST(StateBytes, TinyStateMatchesTheHandWrittenStream) {
    EXPECT_EQ(lexidice::writeState(statetest::tinyState()), tinyStateBytes());
}

TEST(StateBytes, HandWrittenStreamReadsAsTheTinyState) {
    EXPECT_EQ(lexidice::readState(tinyStateBytes()), statetest::tinyState());
}

} // namespace
