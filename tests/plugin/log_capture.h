// Sinks that keep what the plugin logged, showed and copied, for tests to look at.
#pragma once

#include "plugin/plugin_sinks.h"

#include <mutex>
#include <string>
#include <vector>

namespace lexidice::plugin::test {

class LogCapture {
public:
    /// `withDevices` false leaves the notice and clipboard sinks empty (the plugin's defaults).
    PluginSinks sinks(bool withDevices = true);

    std::vector<std::string> lines();
    std::vector<std::string> notices();
    std::vector<std::string> clipboard();

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<std::string> notices_;
    std::vector<std::string> clipboard_;
};

} // namespace lexidice::plugin::test
