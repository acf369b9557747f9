// The field pattern hash: equal laid paths give equal hashes whatever was found; a different
// word, cell or order gives another.
#include "match/field_hash.h"
#include "match/state_stream.h"
#include "test_states.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <regex>

namespace {

using namespace lexidice;
using statetest::laidWord;

// Three laid words, none found and none extra, built anew on each call so that a test can change
// its own copy without touching the base.
std::vector<Path> laidField() {
    return {laidWord("CAT", 0, 1, 5), laidWord("DOGS", 1, 2, 5), laidWord("EMU", 4, 6, 5)};
}

TEST(FieldHash, IsThirtyTwoLowerCaseHexDigits) {
    EXPECT_TRUE(std::regex_match(checksum(laidField()), std::regex("[0-9a-f]{32}")));
}

// Works the hash out a second time with OpenSSL: the bytes of writePathList go through MD5, whose
// 16 bytes become 32 digits. No path here is seen or extra, so the list can be streamed as it
// stands.
TEST(FieldHash, IsTheMd5OfTheLaidPathList) {
    std::vector<Path> unseen = laidField();
    const nrbf::Bytes stream = writePathList(unseen);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    ASSERT_EQ(EVP_Digest(stream.data(), stream.size(), digest, &n, EVP_md5(), nullptr), 1);
    std::string hex;
    for (unsigned int i = 0; i < n; ++i) {
        static const char* digits = "0123456789abcdef";
        // High half of the byte first, so 0x3A becomes "3a"; the other order would give "a3".
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    EXPECT_EQ(checksum(unseen), hex);
}

TEST(FieldHash, IgnoresWhichWordsWereFoundAndTheExtraWords) {
    const std::string atGeneration = checksum(laidField());
    std::vector<Path> later = laidField();
    later[0].isSeen = true;
    later[2].isSeen = true;
    Path extra = laidWord("TEA", 3, 0, 5);
    extra.isExtra = true;
    extra.isSeen = true;
    extra.user = "ANNA";
    // The extra word goes between laid words, not at the end, so leaving it out must also keep the
    // laid ones in order.
    later.insert(later.begin() + 1, extra);
    EXPECT_EQ(checksum(later), atGeneration);
    for (Path& p : later) {
        p.isSeen = true;
    }
    EXPECT_EQ(checksum(later), atGeneration);
}

// Each block changes one thing in a fresh copy, so a failure points to the part of a path the hash
// has missed.
TEST(FieldHash, DiffersWhenAWordACellOrTheOrderDiffers) {
    const std::string base = checksum(laidField());

    std::vector<Path> word = laidField();
    word[1].word = "DIGS";
    EXPECT_NE(checksum(word), base);

    std::vector<Path> cell = laidField();
    cell[2].y[1] = 3;
    EXPECT_NE(checksum(cell), base);

    std::vector<Path> face = laidField();
    face[0].face = 2;
    EXPECT_NE(checksum(face), base);

    std::vector<Path> order = laidField();
    std::swap(order[0], order[2]);
    EXPECT_NE(checksum(order), base);

    std::vector<Path> fewer = laidField();
    fewer.pop_back();
    EXPECT_NE(checksum(fewer), base);
}

TEST(FieldHash, OfAnEmptyField) {
    EXPECT_EQ(checksum({}), checksum(std::vector<Path>{}));
    EXPECT_NE(checksum({}), checksum(laidField()));
}

} // namespace
