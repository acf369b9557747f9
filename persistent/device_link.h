// DeviceLink: the device plugin of one App and the inbox its worker thread files on-screen
// notices and clipboard copies into. The application makes it (provideDeviceLink) and hands it
// to the App; every AndroidCaller of that App talks through it, so the plugin's thread and its
// open databases live as long as the App, not as long as one object.
#pragma once

#include "persistent/wait_table.h"
#include "plugin/device_plugin.h"

#include <memory>

namespace engine {
class App;
}

namespace lexidice {

struct DeviceLink {
    /// Notices and clipboard copies of the plugin itself, for the main thread to carry out.
    std::shared_ptr<WaitTable> inbox;
    std::shared_ptr<lexidice::plugin::DevicePlugin> plugin;
};

/// Makes the App's device link (plugin log lines go to the App's log) and hands it to the App.
DeviceLink& provideDeviceLink(engine::App& app);

/// The App's device link; one is made when the application has not provided it (a test's bare
/// App).
DeviceLink& deviceLink(engine::App& app);

} // namespace lexidice
