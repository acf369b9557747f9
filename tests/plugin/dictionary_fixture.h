// The shipped dictionary resource, installed into a scratch folder as the game does.
#pragma once

#include "answer_recorder.h"

#include <dict_key.h>
#include <gtest/gtest.h>

namespace lexidice::plugin::test {

class DictionaryFixture : public PluginFixture, public ::testing::Test {
protected:
    DictionaryFixture() { std::filesystem::copy_file(LEXIDICE_DICT_FILE, path_); }

    static std::vector<std::uint8_t> key() {
        const auto bytes = lexidice::dictKey();
        return {bytes.begin(), bytes.end()};
    }

    std::filesystem::path path_ = file("mwnn.dat");
};

} // namespace lexidice::plugin::test
