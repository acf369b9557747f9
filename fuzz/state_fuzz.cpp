// libFuzzer target: the nrbf reader and the match-state reader on arbitrary bytes.
//
// Besides "no crash, no leak, no undefined behaviour" it checks that what is read can be written
// and read again: a document the reader accepts is written (or refused with a WriteError) and
// the bytes read back; a state the reader accepts is written, and its stream reads back to the
// same stream; its JSON dump and field hash never throw.
#include "match/field_hash.h"
#include "match/state_json.h"
#include "match/state_stream.h"
#include "nrbf/reader.h"
#include "nrbf/writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

[[noreturn]] void broken(const char* what, const std::exception& e) {
    std::fprintf(stderr, "invariant broken: %s: %s\n", what, e.what());
    std::abort();
}

void rewriteDocument(const nrbf::Document& doc) {
    nrbf::Bytes again;
    try {
        again = nrbf::write(doc);
    } catch (const nrbf::WriteError&) {
        return; // e.g. a struct referred to from a String member: readable, not writable
    }
    try {
        // Rewriting may compress single nulls into runs: allow them all back, and the memory
        // they take, which the shorter stream no longer justifies.
        (void)nrbf::read(again, nrbf::ReadLimits{nrbf::kMaxNesting, 1u << 20, 1u << 20});
    } catch (const nrbf::FormatError& e) {
        broken("a written document does not read back", e);
    }
}

void rewriteState(const nrbf::Document& doc) {
    lexidice::GameState gs;
    try {
        gs = lexidice::stateFromDocument(doc);
    } catch (const nrbf::FormatError&) {
        return;
    }
    try {
        const nrbf::Bytes out = lexidice::writeState(gs);
        if (lexidice::writeState(lexidice::readState(out)) != out) {
            std::fprintf(stderr, "invariant broken: a state's stream reads back differently\n");
            std::abort();
        }
        (void)lexidice::stateToJson(gs).dump();
        (void)lexidice::checksum(gs.lst);
    } catch (const std::exception& e) {
        broken("an accepted state does not round-trip", e);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nrbf::Document doc;
    try {
        doc = nrbf::read({data, size});
    } catch (const nrbf::FormatError&) {
        return 0;
    }
    rewriteDocument(doc);
    rewriteState(doc);
    return 0;
}
