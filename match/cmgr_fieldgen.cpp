// Field generation: the dice grid, letters on faces, laying dictionary words along
// wrapping lines until every face reaches the density, and the random rest.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/screens.h"
#include "engine/world.h"
#include "match/cmgr.h"
#include "match/field_framing.h"
#include "match/field_hash.h"
#include "match/field_rules.h"
#include "match/match_options.h"
#include "persistent/android_caller.h"
#include "plugin/cursor.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>

namespace lexidice {

namespace {

// A line that has already collected this many fixed letters and would need a further cell is given
// up without another search.
constexpr int kMostLettersOnLine = 5;
// Lower bound of max_word_size: noWord() turns from shrinking to growing here, and shorter
// patterns are not sent to the dictionary.
constexpr int kShortestPattern = 3;

// The row comes first, so callers holding x and y must pass y, then x, as facelet() does.
std::string dieName(int row, int column) {
    return fmt::format("c{}_{}", row, column);
}

} // namespace

// Builds the sz by sz grid around a die that already stands at row 0, column 0. Columns run to the
// right and rows downward from that die's position, and each new die is named by its cell because
// facelet() finds dice by name under tfld.
void Cmgr::ca_placer(engine::GameObject& g, int sz) {
    const glm::vec3 origin = g.transform().position();
    const glm::quat r = g.transform().rotation();
    for (int i = 0; i < sz; ++i) {
        for (int j = 0; j < sz; ++j) {
            if (i == 0 && j == 0) {
                continue;
            }
            engine::GameObject* die = app().screens().instantiate("Prefabs/c0_0");
            if (die == nullptr) {
                continue;
            }
            die->transform().setPosition(origin + glm::vec3(kDieSpacing * j, -kDieSpacing * i, 0));
            die->transform().setRotation(r);
            die->setName(dieName(i, j));
            die->transform().setParent(tfld);
            // Local angles are relative to the parent, so they are set once the die hangs under
            // tfld; they replace the rotation given above.
            die->transform().setLocalEulerAngles({0, -270, 90});
        }
    }
    // Shifts the whole field by its size: sz 4 gives fx 3.6 and fy 0, sz 5 gives 2.3 and 1.25.
    // Above 7, fx, fy and the field's position stay as they are.
    if (sz <= 7 && tfld != nullptr) {
        fx = 8.8f - 1.3f * static_cast<float>(sz);
        fy = 1.25f * static_cast<float>(sz) - 5;
        tfld->setPosition({fx, fy, fz});
    }
}

// Shows a letter on one face by swapping that face's material. Here face counts from 1, being the
// child index under the die, while the third index of gs.sym counts from 0; callers convert
// between the two.
void Cmgr::facelet(int x, int y, int face, char16_t let) {
    const std::string name = dieName(y, x);
    engine::Transform* die = tfld != nullptr ? tfld->find(name) : nullptr;
    engine::MeshRenderer* renderer = nullptr;
    if (die != nullptr && face >= 1 && static_cast<std::size_t>(face) < die->childCount()) {
        renderer = die->child(static_cast<std::size_t>(face))
                       .gameObject()
                       .getComponent<engine::MeshRenderer>();
    }
    // Materials are indexed from 'A', so 'C' takes entry 2. A missing die or renderer ends in the
    // same warning as a letter without a material, and the face is left unchanged.
    const int index = static_cast<int>(let) - 'A';
    if (renderer == nullptr || index < 0 || index >= static_cast<int>(mt_eng.size()) ||
        !mt_eng[index]) {
        app().log().warning("KOLTEN ERROR It looks like symbol have not material.");
        return;
    }
    renderer->setSharedMaterial(mt_eng[static_cast<std::size_t>(index)]);
}

// Runs generation from start to finish: wait for the dictionary, lay words, fill the remaining
// cells, then open the field for play. A dictionary failure or a failed laying ends it early, with
// loaded and isPlay untouched.
engine::Task Cmgr::Fillfield() {
    startTask(LoadWordSet());
    while (!memdb) {
        if (run.dictFailed) {
            co_return;
        }
        co_await engine::Seconds{0.5};
    }
    bool laid = false;
    co_await layWords(laid);
    if (!laid) {
        co_return;
    }
    // Must come after the words are laid: it fills every empty cell, and a full face leaves no
    // room for words.
    RandomFilling();
    co_await engine::NextFrame{};
    if (isMultiplayer) {
        // The clients get the dice as turned here; the hash is set before the field counts as
        // in place, since the state sent to them carries it.
        recordDiceTurns();
        gs.md5 = checksum(gs.lst);
        app().log().info("Field ready: " + std::to_string(gs.lst.size()) + " words, " +
                         std::to_string(run.gen.searches) + " searches, seed " +
                         std::to_string(run.seed));
        getStat();
        app().log().error(gs.me.value_or(""));
        startTask(reportHostLoaded());
        co_return;
    }
    getStat();
    loaded = true;
    isPlay = true;
    run.loadedAt = app().clock().time();
    app().log().info("Field ready: " + std::to_string(gs.lst.size()) + " words, " +
                     std::to_string(run.gen.searches) + " searches, seed " +
                     std::to_string(run.seed));
    startTask(gtime(0));
    gs.md5 = checksum(gs.lst);
}

// Draws a random start and direction, reads the cells along that line into a search pattern, and
// lets searchLine() lay a matching word. The result goes into laid, which stays false if a search
// fails or the direction setting is unknown.
engine::Task Cmgr::layWords(bool& laid) {
    laid = false;
    run.gen = FieldGenRun{};
    gs.isHintable = true;
    if (const auto* sp = loader != nullptr ? loader->getComponent<MatchOptions>() : nullptr) {
        // Set after the reset above, which would otherwise wipe it; without match options the
        // default of FieldGenRun holds.
        run.gen.density = sp->density;
    }
    app().log().info("Density " + std::to_string(run.gen.density));
    const int n = gs.sz;
    const auto cells = static_cast<float>(n * n);
    // ac_length covers the current face only, since finishLine() zeroes it when moving on, so with
    // a positive density the loop ends at the last face. On a 5 by 5 field with density 0.8, a
    // face needs 20 letters.
    while (static_cast<float>(run.gen.ac_length) / cells < run.gen.density) {
        run.gen.pos_x = run.rng.range(0, n - 1);
        run.gen.pos_y = run.rng.range(0, n - 1);
        int k = 0;
        if (gs.dir == kDirDiagonal) {
            k = run.rng.range(0, 7);
        } else if (gs.dir == kDirStraight) {
            k = run.rng.range(0, 3);
        } else {
            app().log().error("KOLTEN Error " + std::to_string(gs.dir));
            co_return;
        }
        const LineStep d = lineDirection(k);
        run.gen.dir_x = d.dx;
        run.gen.dir_y = d.dy;
        run.gen.certain = 0;
        run.gen.q.clear();
        for (run.gen.i = 0; run.gen.i < max_word_size; ++run.gen.i) {
            if (run.gen.certain == kMostLettersOnLine) {
                break;
            }
            const char16_t cell = (*gs.sym)(wrapCoord(run.gen.pos_x + run.gen.i * run.gen.dir_x, n),
                                            wrapCoord(run.gen.pos_y + run.gen.i * run.gen.dir_y, n),
                                            run.gen.curface - 1);
            if (cell == u'_') {
                // In SQL LIKE, % stands for any run of letters, even none, and _ for exactly one.
                // Cells "_ _ A _ T" give "%%A_T": free before the first fixed letter, exact
                // spacing after it. A wholly empty line matches any word within the length limit.
                run.gen.q += run.gen.certain > 0 ? "_" : "%";
            } else {
                run.gen.q += static_cast<char>(cell);
                ++run.gen.certain;
            }
            // Searches only once the pattern has reached the current length. If noWord() then
            // raises max_word_size, the loop reads one more cell and tries again; if it lowers or
            // keeps it, the loop ends and the next line starts with the new length.
            if (run.gen.i == max_word_size - 1 && max_word_size >= kShortestPattern) {
                SearchOutcome outcome = SearchOutcome::NoWord;
                co_await searchLine(outcome);
                if (outcome == SearchOutcome::Failed) {
                    co_return;
                }
                if (outcome == SearchOutcome::Laid) {
                    break;
                }
                noWord();
            }
        }
        finishLine();
    }
    laid = true;
}

// Sends the pattern, waits for the answer under its key and tries one word from it. NoWord lets
// generation go on with other lengths and lines; Failed makes layWords() stop altogether.
engine::Task Cmgr::searchLine(SearchOutcome& outcome) {
    outcome = SearchOutcome::NoWord;
    const std::string sql = "SELECT word from WORDS where (word like '" + run.gen.q +
                            "' and (length(word) <=" + std::to_string(max_word_size) +
                            ")) order by random()";
    const std::string key = ac->rawquery(memdb, sql);
    ++run.gen.searches;
    run.gen.isPasted = false;
    bool answered = false;
    co_await engine::Seconds{0.1};
    co_await awaitAnswer(key, 0.1, answered);
    if (!answered) {
        showDictionaryError("no answer to a search");
        outcome = SearchOutcome::Failed;
        co_return;
    }
    // Copied out of the table, so the error text and handle can still be read whatever happens to
    // the table.
    const PluginAnswer answer = *ac->waiticks().get(key);
    const auto* found = std::get_if<lexidice::plugin::CursorHandle>(&answer.handle);
    if (answer.failed() || found == nullptr || !*found) {
        // A query the dictionary cannot run (no table, damaged pages) fails the same way for
        // every line: it ends the generation, it is not a line without a word.
        const std::string why = answer.error.value_or("a search gave no answer");
        errlst.push_back(why);
        ac->waiticks().clear();
        showDictionaryError("a search failed: " + why);
        outcome = SearchOutcome::Failed;
        co_return;
    }
    const lexidice::plugin::CursorHandle wds = *found;
    if (!wds->isAfterLast()) {
        co_await engine::NextFrame{};
        try {
            word = wds->getString(0);
            // A word counts as used if it lies on any face so far, since gs.lst spans the whole
            // field.
            auto laid = [this](const std::string& w) {
                return std::any_of(gs.lst.begin(), gs.lst.end(),
                                   [&](const Path& p) { return p.word == w; });
            };
            while (laid(word)) {
                wds->moveToNext();
                word = wds->getString(0);
            }
            // Only the first unused word is tried. If it fits nowhere, the remaining rows are not
            // read and the outcome stays NoWord.
            if (layWord(word)) {
                outcome = SearchOutcome::Laid;
            }
        } catch (const std::exception& e) {
            app().log().warning(std::string("Reading a search answer: ") + e.what());
            errlst.push_back(e.what());
        }
    }
    // Every search ends with its cursor closed and the table clear: an answer left in the
    // table would answer a later search of the same pattern with a used cursor.
    ac->closecursor(wds);
    ac->waiticks().clear();
}

// Tries the word from each start on the line, because the leading % in the pattern does not fix
// where it begins. With cells "_ _ A _ T", ANT fails at the first cell, its T meeting the A, but
// fits where its A meets the laid one.
bool Cmgr::layWord(const std::string& candidate) {
    const int n = gs.sz;
    const int face = run.gen.curface - 1;
    auto& sym = *gs.sym;
    // A line comes back to its start after n steps, so n starts are all there are.
    for (int shift = 0; shift < n; ++shift) {
        bool fits = true;
        for (std::size_t c = 0; c < candidate.size() && fits; ++c) {
            const int step = static_cast<int>(c);
            const char16_t cell = sym(wrapCoord(run.gen.pos_x + step * run.gen.dir_x, n),
                                      wrapCoord(run.gen.pos_y + step * run.gen.dir_y, n), face);
            // A word may cross earlier ones, but only where the letters agree; no laid letter is
            // ever changed.
            fits = cell == u'_' || cell == static_cast<char16_t>(candidate[c]);
        }
        if (fits) {
            Path path(static_cast<int>(candidate.size()));
            for (std::size_t c = 0; c < candidate.size(); ++c) {
                const int step = static_cast<int>(c);
                const int x = wrapCoord(run.gen.pos_x + step * run.gen.dir_x, n);
                const int y = wrapCoord(run.gen.pos_y + step * run.gen.dir_y, n);
                sym(x, y, face) = static_cast<char16_t>(candidate[c]);
                path.Add(x, y);
                facelet(x, y, run.gen.curface, static_cast<char16_t>(candidate[c]));
            }
            run.gen.isPasted = true;
            // Counts all letters of the word, including those shared with earlier words, so it can
            // exceed the number of cells filled.
            run.gen.ac_length += static_cast<std::int32_t>(candidate.size());
            path.word = candidate;
            path.isSeen = false;
            path.face = run.gen.curface;
            path.isExtra = false;
            gs.lst.push_back(std::move(path));
            // The next line starts again from the longest length.
            max_word_size = n;
            return true;
        }
        // Moves the stored start itself, so the writing loop above uses the start that fitted.
        run.gen.pos_x = stepStart(run.gen.pos_x, run.gen.dir_x, n);
        run.gen.pos_y = stepStart(run.gen.pos_y, run.gen.dir_y, n);
        run.gen.q.clear();
    }
    // It fits at no start of its line: the search counts as finding no word.
    return false;
}

// Sweeps max_word_size up and down between the shortest pattern and n. With n 5 it goes 5, 4, 3,
// 4, 5, 4 over successive misses.
void Cmgr::noWord() {
    const int n = gs.sz;
    if (run.gen.increase_max_size && max_word_size == n) {
        run.gen.increase_max_size = false;
    } else if (!run.gen.increase_max_size && max_word_size == kShortestPattern) {
        run.gen.increase_max_size = true;
    }
    // With both bounds equal there is nothing to sweep; a step either way would leave the range.
    if (n == kShortestPattern) {
        max_word_size = kShortestPattern;
    } else {
        max_word_size += run.gen.increase_max_size ? 1 : -1;
    }
}

// Closes every line, with or without a word, and decides whether the face is done: either dense
// enough, or out of its line budget. The budget keeps a face where words no longer fit from
// holding up generation forever.
void Cmgr::finishLine() {
    ++run.gen.lines;
    ++run.gen.linesOnFace;
    const int n = gs.sz;
    const bool covered =
        static_cast<float>(run.gen.ac_length) / static_cast<float>(n * n) >= run.gen.density;
    const bool spent = !covered && run.gen.linesOnFace >= lineBudget(n);
    if (spent) {
        ++run.gen.facesCutShort;
        app().log().warning("Face " + std::to_string(run.gen.curface) + " reached " +
                            std::to_string(run.gen.ac_length) + " of " + std::to_string(n * n) +
                            " cells after " + std::to_string(run.gen.linesOnFace) +
                            " lines; going on with the next face");
    }
    if (!covered && !spent) {
        return;
    }
    // The counters are per face, so they restart here; otherwise the next face would count as
    // covered at once.
    if (run.gen.curface != 6) {
        run.gen.ac_length = 0;
        ++run.gen.curface;
        run.gen.q.clear();
        run.gen.linesOnFace = 0;
    } else if (spent) {
        // The last face: end the loop as if it were covered.
        run.gen.ac_length = n * n;
    }
}

// Gives every cell left empty a random letter and turns each die. These letters add nothing to
// gs.lst, so words they happen to form are not listed here.
bool Cmgr::RandomFilling() {
    const int n = gs.sz;
    auto& sym = *gs.sym;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            for (int k = 0; k < 6; ++k) {
                if (sym(x, y, k) == u'_') {
                    // 65 and 90 are the codes of 'A' and 'Z', the range facelet() expects.
                    sym(x, y, k) = static_cast<char16_t>(run.rng.range(65, 90));
                    facelet(x, y, k + 1, sym(x, y, k));
                }
            }
            mcr->RandRot(y, x, run.rng.range(1, 6));
        }
    }
    return true;
}

} // namespace lexidice
