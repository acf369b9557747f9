/*
 * Plays a loaded match by calling its confirm step directly, without tracing dice, and reads the
 * outcome back from the database and the data folder. Finding words, one or many, comes down to
 * confirming a laid path and then scoring the verdict, while an error is confirmed but not scored.
 * The records are read through the game's own database plugin, one blocking request after another.
 */
#include "match_play.h"

#include "engine/game_object.h"
#include "engine/world.h"
#include "persistent/a_state.h"
#include "persistent/android_caller.h"
#include "plugin/cursor.h"

#include <gtest/gtest.h>

namespace results_test {

void findWord(testing_support::GameApp& m, const lexidice::Path& p) {
    lexidice::Cmgr& c = m.loadedCmgr();
    char16_t v = 0;
    m.runTask(c.wordConfirm(p.word.value_or(""), c.gs.me.value_or(""), p.x, p.y, v));
    // The verdict in v is filled in by the confirm task, so scoring has to come after it.
    c.changeScore("DEFAULT", v, p.word.value_or(""));
}

void findWords(testing_support::GameApp& m, std::size_t n) {
    // A copy is walked, so confirming words cannot disturb the loop. Extra or already seen words
    // still use up n.
    const std::vector<lexidice::Path> laid = m.loadedCmgr().gs.lst;
    for (std::size_t i = 0; i < n && i < laid.size(); ++i) {
        if (!laid[i].isExtra && !laid[i].isSeen) {
            findWord(m, laid[i]);
        }
    }
}

void findAllWords(testing_support::GameApp& m) {
    findWords(m, m.loadedCmgr().gs.lst.size());
}

void makeError(testing_support::GameApp& m) {
    lexidice::Cmgr& c = m.loadedCmgr();
    char16_t v = 0;
    // The path stays within columns 0 to 2, so it fits even a field of size 3.
    m.runTask(c.wordConfirm("QXZQ", c.gs.me.value_or(""), {0, 1, 2, 0}, {0, 0, 0, 0}, v));
    ASSERT_EQ(v, u'0');
}

bool runUntilLeft(testing_support::GameApp& m, double timeout) {
    return m.runUntil([&] { return m.cmgr() == nullptr; }, timeout);
}

std::vector<std::map<std::string, std::string>> recordRows(testing_support::GameApp& m) {
    // Values are read by index from "select *", so this order must match the table's columns.
    static const char* columns[] = {"cs",  "sc",  "nm",  "sz",  "coe", "elm", "tim",
                                    "rul", "cpp", "pcn", "tlm", "dt",  "lng", "wst",
                                    "coh", "dir", "est", "wc",  "lc",  "xc"};
    engine::GameObject* settings = m.app().world().findIncludingInactive("settings");
    auto& ac = *settings->getComponent<lexidice::AndroidCaller>();
    const std::string path = m.app().dataDir().string() + lexidice::AState::kDatabaseName;
    ac.waiticks().erase(path);
    ac.opendb(path, {});
    auto db = std::get<lexidice::plugin::DbHandle>(ac.waitBlocking(path).handle);
    // Opening and closing wait under the same key, so the open result is removed before the close
    // is awaited.
    ac.waiticks().erase(path);
    auto cursor = std::get<lexidice::plugin::CursorHandle>(
        ac.waitBlocking(ac.rawquery(db, "select * from matches order by _rowid_")).handle);
    std::vector<std::map<std::string, std::string>> rows;
    for (; !cursor->isAfterLast(); cursor->moveToNext()) {
        auto& row = rows.emplace_back();
        for (int i = 0; i < 20; ++i) {
            row[columns[i]] = cursor->getString(i);
        }
    }
    ac.closedb(db);
    ac.waitBlocking(path);
    ac.waiticks().clear();
    return rows;
}

std::vector<std::filesystem::path> savedGames(testing_support::GameApp& m) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(m.app().dataDir())) {
        const std::string name = e.path().filename().string();
        // The suffix has 13 characters; a name must have something before it to count.
        if (name.size() > 13 && name.ends_with("_savegame.bin")) {
            out.push_back(e.path());
        }
    }
    return out;
}

} // namespace results_test
