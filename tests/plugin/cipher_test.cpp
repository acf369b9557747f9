// Enciphered files: only the right raw key opens them, and the key never reaches the log.
#include "answer_recorder.h"
#include "plugin/cursor.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>
#include <gtest/gtest.h>

namespace lexidice::plugin::test {
namespace {

// Bytes step by 7 and wrap at 256, so 0x41 gives 65, 72, 79 and so on up to 282, stored as 26.
// Keys with different first values differ in every byte.
std::vector<std::uint8_t> keyOf(std::uint8_t first) {
    std::vector<std::uint8_t> key(32);
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(first + 7 * i);
    }
    return key;
}

class CipherTest : public PluginFixture, public ::testing::Test {
protected:
    // Leaves a closed, enciphered file with one known row. Waiting for the close answer matters:
    // each test then starts with the file released and no answer left over.
    void SetUp() override {
        DbHandle db = open(path_, key_);
        ASSERT_EQ(exec(db, "CREATE TABLE t (v TEXT)").kind, Answer::sqlExec);
        ASSERT_EQ(exec(db, "INSERT INTO t VALUES ('PLAINTEXTMARKER')").kind, Answer::sqlExec);
        plugin_.closedb(db, answers_);
        ASSERT_EQ(answers_->next().kind, Answer::closeDB);
    }

    Answer reopen(std::vector<std::uint8_t> key) {
        plugin_.opendb(path_.string(), std::move(key), answers_);
        return answers_->next();
    }

    // The fixture base is built before these members, so its folder already exists when the path
    // is formed.
    std::filesystem::path path_ = file("keyed.db");
    std::vector<std::uint8_t> key_ = keyOf(0x41);
};

TEST_F(CipherTest, OnlyTheRightKeyOpensTheFile) {
    std::vector<std::uint8_t> oneBitOff = key_;
    // Changing the lowest bit of the last byte shows that the whole key counts, not just its
    // beginning.
    oneBitOff[31] ^= 1;
    for (const auto& key : {std::vector<std::uint8_t>{}, oneBitOff}) {
        const Answer answer = reopen(key);
        EXPECT_EQ(answer.kind, Answer::cantOpenDB) << key.size();
        EXPECT_EQ(answer.openError, "file is encrypted or is not a database");
    }
    const Answer answer = reopen(key_);
    ASSERT_EQ(answer.kind, Answer::loadDB) << answer.openError;
    EXPECT_EQ(column(answer.db, "SELECT v FROM t"), std::vector<std::string>{"PLAINTEXTMARKER"});
}

TEST_F(CipherTest, TheFileHoldsNoPlainText) {
    std::string bytes(std::filesystem::file_size(path_), '\0');
    ASSERT_GT(bytes.size(), 0u);
    std::ifstream(path_, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(bytes.find("PLAINTEXTMARKER"), std::string::npos);
    // An unenciphered SQLite database begins with this text, so its absence shows that the header
    // is enciphered too.
    EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos);
}

TEST_F(CipherTest, AKeyOfAnotherLengthIsRefused) {
    const Answer answer = reopen(std::vector<std::uint8_t>(16, 0x41));
    EXPECT_EQ(answer.kind, Answer::cantOpenDB);
    // A wrong length gets its own message, distinct from the one for a wrong key of 32 bytes.
    EXPECT_EQ(answer.openError, "a cipher key has 32 bytes, not 16");
}

TEST_F(CipherTest, TheKeyNeverReachesTheLog) {
    reopen(keyOf(0x41));
    reopen(keyOf(0x42)); // a failed open logs too
    // Lets the plugin finish its earlier requests before the log is read.
    drain();
    const std::string hex = fmt::format("{:02x}", fmt::join(key_, ""));
    const auto lines = log_.lines();
    // With no lines the loop below would pass without checking anything.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        // Sixteen hex digits cover the key's first eight bytes; the next check looks for the same
        // bytes raw, which here are all printable characters.
        EXPECT_EQ(line.find(hex.substr(0, 16)), std::string::npos) << line;
        EXPECT_EQ(line.find(std::string(key_.begin(), key_.begin() + 8)), std::string::npos)
            << line;
    }
}

} // namespace
} // namespace lexidice::plugin::test
