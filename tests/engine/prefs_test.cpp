// The preferences file as the store reads it back: an entry whose value does not have its
// declared type is damage to that entry alone.
#include "engine/log.h"
#include "engine/prefs.h"
#include "test_app.h"

#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace {

using engine::Prefs;

TEST(PrefsFile, AValueOfTheWrongTypeIsSkippedAndTheRestLoads) {
    struct Case {
        const char* type;
        const char* value; // as written in the file
    };
    const Case wrong[] = {
        {"int", R"("5")"},   {"int", "1.5"},     {"int", "null"}, {"float", R"("0.5")"},
        {"float", "[0.5]"},  {"float", "true"},  {"string", "5"}, {"string", "{}"},
        {"string", "false"}, {"string", "null"},
    };
    for (const Case& c : wrong) {
        const std::string entry = fmt::format(R"({{"type":"{}","value":{}}})", c.type, c.value);
        SCOPED_TRACE(entry);
        testing_support::TempDir dir;
        const auto file = dir.path() / "prefs.json";
        // The keys sort around the damaged one, so it is met between the two good ones.
        std::ofstream(file) << R"({"after":{"type":"string","value":"ANNA"},"bad":)" << entry
                            << R"(,"before":{"type":"float","value":0.25}})";
        engine::Log log;
        log.setStderr(false);
        std::optional<Prefs> prefs;
        ASSERT_NO_THROW(prefs.emplace(file, log));
        EXPECT_FALSE(prefs->hasKey("bad"));
        EXPECT_EQ(prefs->getString("after"), "ANNA");
        EXPECT_FLOAT_EQ(prefs->getFloat("before"), 0.25f);
    }
}

} // namespace
