/*
 * Walks the laid paths of a generated field and collects each broken rule as a line of text, so
 * one call reports many problems instead of the first. Extra words are passed over. While the
 * paths are walked, their letters are summed by face, and the sums are held against the density
 * afterwards, followed by the cells and the hash of the whole field. The letter grid must be set
 * before the call, as it is dereferenced unchecked.
 */
#include "field_checker.h"

#include "match/field_hash.h"

#include <array>
#include <set>

namespace match_test {

namespace {

/// The step from a to b along a wrapping line of n cells: −1, 0 or +1; 2 when none.
int stepBetween(int a, int b, int n) {
    // The added n keeps the remainder from being negative: with n = 5, from 4 to 0 gives -4, then
    // 1, a step of +1; from 0 to 4 gives 4, which is n - 1, a step of -1.
    const int d = ((b - a) % n + n) % n;
    if (d == 0) {
        return 0;
    }
    if (d == 1) {
        return 1;
    }
    return d == n - 1 ? -1 : 2;
}

} // namespace

std::vector<std::string> checkField(const lexidice::GameState& gs, float density,
                                    const std::function<bool(const std::string&)>& inDictionary) {
    std::vector<std::string> bad;
    const int n = gs.sz;
    const auto& sym = *gs.sym;
    std::set<std::string> seen;
    // Faces count from 1, so slot 0 stays unused.
    std::array<int, 7> covered{};
    for (const lexidice::Path& p : gs.lst) {
        if (p.isExtra) {
            continue;
        }
        const std::string w = p.word.value_or("");
        const std::string at = "'" + w + "': ";
        if (!seen.insert(w).second) {
            bad.push_back(at + "laid twice");
        }
        if (!inDictionary(w)) {
            bad.push_back(at + "not in the dictionary");
        }
        // Leaving here protects the indexing below: the face selects a slot of covered, and the
        // coordinates are read once for each letter.
        if (p.face < 1 || p.face > 6 || p.x.size() != w.size() || p.y.size() != w.size() ||
            w.size() < 2) {
            bad.push_back(at + "bad face or cell count");
            continue;
        }
        // A cell crossed by two words counts for both.
        covered[static_cast<std::size_t>(p.face)] += static_cast<int>(w.size());
        int sx = 0;
        int sy = 0;
        for (std::size_t c = 0; c < w.size(); ++c) {
            if (sym(p.x[c], p.y[c], p.face - 1) != static_cast<char16_t>(w[c])) {
                bad.push_back(at + "letter " + std::to_string(c) + " differs in sym");
            }
            if (c == 0) {
                continue;
            }
            const int dx = stepBetween(p.x[c - 1], p.x[c], n);
            const int dy = stepBetween(p.y[c - 1], p.y[c], n);
            // The first step fixes the direction that the later ones must repeat.
            if (c == 1) {
                sx = dx;
                sy = dy;
            }
            if (dx == 2 || dy == 2 || (dx == 0 && dy == 0) || dx != sx || dy != sy) {
                bad.push_back(at + "cells not one step apart along one line");
            }
            if (dx != 0 && dy != 0 && gs.dir != lexidice::kDirDiagonal) {
                bad.push_back(at + "diagonal without diagonals");
            }
        }
    }
    for (int f = 1; f <= 6; ++f) {
        // With n = 4 and density 0.15, two letters give 0.125 and fail, three give 0.1875 and
        // pass.
        if (static_cast<float>(covered[static_cast<std::size_t>(f)]) / static_cast<float>(n * n) <
            density) {
            bad.push_back("face " + std::to_string(f) + " below the density");
        }
    }
    for (char16_t c : sym.values()) {
        if (c < u'A' || c > u'Z') {
            bad.push_back("a cell holds no letter");
            break;
        }
    }
    if (!gs.md5 || gs.md5->size() != 32 || *gs.md5 != lexidice::checksum(gs.lst)) {
        bad.push_back("md5 not set to the field hash");
    }
    return bad;
}

} // namespace match_test
