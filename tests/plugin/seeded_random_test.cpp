// order by random() follows the connection's seed, so a match's field can be rebuilt.
#include "dictionary_fixture.h"

#include <algorithm>

namespace lexidice::plugin::test {
namespace {

const std::string kSearch = "SELECT word from WORDS where (word like '%%%%%' and "
                            "(length(word) <=5)) order by random()";

class SeededRandomTest : public DictionaryFixture {
protected:
    std::vector<std::string> search(const DbHandle& db, std::uint64_t seed) {
        plugin_.setSeed(db, seed);
        return column(db, kSearch);
    }
};

TEST_F(SeededRandomTest, TheSameSeedGivesTheSameOrderOnAnyConnection) {
    DbHandle first = open(path_, key());
    DbHandle second = open(path_, key());
    const auto a = search(first, 20180920);
    ASSERT_GT(a.size(), 1000u);
    EXPECT_EQ(search(first, 20180920), a);  // reseeding starts the sequence again
    EXPECT_EQ(search(second, 20180920), a); // as a later match on a new connection
    auto other = search(first, 20180921);
    EXPECT_NE(other, a);
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::sort(other.begin(), other.end());
    EXPECT_EQ(other, sorted); // the same words, only in another order
}

} // namespace
} // namespace lexidice::plugin::test
