// The query builder's texts: the filter for every pair of choices, the at-least-one rule and the
// column orderings with their arrows.
#include "records/query_builder.h"

#include <gtest/gtest.h>

using namespace lexidice;

// Checks the pure text side of the records screen, with no scene and no database. buildWhere()
// turns a set of choices and an optional player into a condition with its bound values,
// switchUnderRule() guards a flag by its partner, and pressSort() steps a column through its
// orderings. The texts are compared exactly, spaces included, because the pieces are joined into
// one SQL statement.
TEST(QueryBuilder, DefaultFilterCoversEveryRecord) {
    const WhereClause w = buildWhere(QueryChoices{}, std::nullopt);
    EXPECT_EQ(w.where, " where pcn>=1 and (dir==15 or dir==255) and  tlm>=-1 and  elm>=-1 ");
    EXPECT_TRUE(w.args.empty());
}

// The name holds quotes, a semicolon and a comment mark, which would change the statement if it
// were pasted in. Only "?" may appear in the text, and the value must arrive unaltered.
TEST(QueryBuilder, AChosenPlayerIsABoundValueNeverPartOfTheText) {
    const std::string name = "O'Neil\"; drop table matches; --";
    const WhereClause w = buildWhere(QueryChoices{}, name);
    EXPECT_EQ(w.where,
              " where nm=? and pcn>=1 and (dir==15 or dir==255) and  tlm>=-1 and  elm>=-1 ");
    ASSERT_EQ(w.args.size(), 1u);
    EXPECT_EQ(w.args[0], name);
}

TEST(QueryBuilder, EachPairGivesItsThreeTexts) {
    // Pointers to members let one loop switch any pair of flags.
    struct Case {
        bool QueryChoices::*first;
        bool QueryChoices::*second;
        const char* both;
        const char* firstOnly;
        const char* secondOnly;
    };
    const Case cases[] = {
        {&QueryChoices::issingleplayer, &QueryChoices::ismultiplayer, "pcn>=1 and ", "pcn==1 and ",
         "pcn>1 and "},
        {&QueryChoices::isdir15, &QueryChoices::isdir255, "(dir==15 or dir==255) and ",
         "dir=15 and ", " dir=255 and "},
        {&QueryChoices::timlim, &QueryChoices::notimlim, " tlm>=-1 and ", " tlm>-1 and ",
         " tlm=-1 and "},
        {&QueryChoices::errlim, &QueryChoices::noerrlim, " elm>=-1 ", " elm>-1 ", " elm=-1 "},
    };
    for (const Case& c : cases) {
        QueryChoices q;
        // Fresh choices have both flags on, which gives the widest condition.
        EXPECT_NE(buildWhere(q, std::nullopt).where.find(c.both), std::string::npos) << c.both;
        q.*c.second = false;
        EXPECT_NE(buildWhere(q, std::nullopt).where.find(c.firstOnly), std::string::npos)
            << c.firstOnly;
        // Must come before the first flag goes off, so that exactly one of the pair is off. For
        // the game type that turns "pcn==1" into "pcn>1".
        q.*c.second = true;
        q.*c.first = false;
        EXPECT_NE(buildWhere(q, std::nullopt).where.find(c.secondOnly), std::string::npos)
            << c.secondOnly;
    }
}

// The result tells whether the switch was accepted; a refusal leaves the flag untouched.
TEST(QueryBuilder, AFlagGoesOffOnlyWhileItsPartnerIsOn) {
    bool flag = true;
    EXPECT_FALSE(switchUnderRule(flag, false));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(switchUnderRule(flag, true));
    EXPECT_FALSE(flag);
    // Switching back on needs no partner.
    EXPECT_TRUE(switchUnderRule(flag, false));
    EXPECT_TRUE(flag);
}

TEST(QueryBuilder, PressingAColumnAlternatesDescendingAndAscending) {
    const SortColumn* size = sortColumn("osize");
    ASSERT_NE(size, nullptr);
    // True means the next press sorts descending. pressSort() flips it through the reference, so
    // the same variable has to be passed each time.
    bool flag = true;
    const SortStep first = pressSort(*size, flag);
    const SortStep second = pressSort(*size, flag);
    const SortStep third = pressSort(*size, flag);
    EXPECT_EQ(first.orderby, " order by sz desc ");
    EXPECT_EQ(first.arrow, "↑");
    EXPECT_EQ(second.orderby, " order by sz asc ");
    EXPECT_EQ(second.arrow, "↓");
    EXPECT_EQ(third.orderby, " order by sz desc ");
    EXPECT_EQ(third.arrow, "↑");
}

TEST(QueryBuilder, EveryColumnHasItsOrderings) {
    const std::pair<const char*, const char*> expected[] = {
        {"otry", "_rowid_"}, {"oscores", "sc"}, {"onames", "nm"},  {"osize", "sz"},
        {"oerrors", "coe"},  {"otime", "tim"},  {"orules", "dir"}, {"opos", "pcn"}};
    // Comparing the counts makes a newly added column fail here until it is listed above.
    ASSERT_EQ(sortColumns().size(), std::size(expected));
    for (const auto& [request, column] : expected) {
        const SortColumn* c = sortColumn(request);
        ASSERT_NE(c, nullptr) << request;
        EXPECT_EQ(c->caption, std::string(request) + "t");
        EXPECT_EQ(c->descending, " order by " + std::string(column) + " desc ");
        const std::string asc = " order by " + std::string(column) + " asc";
        // "otime" is the one column whose ascending text has no space at the end.
        EXPECT_EQ(c->ascending, c->request == "otime" ? asc : asc + " ");
    }
    EXPECT_EQ(sortColumn("qbok"), nullptr);
}
