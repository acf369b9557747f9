// runWindowed: the application's loop with a window, until the window closes,
// the App asks to quit or `interrupted` turns non-zero.
#pragma once

#include "window_options.h"

#include <csignal>

namespace engine {
class App;
}

namespace render {

/// Returns the process exit code: 0, 1 when no window could be opened, 2 when
/// the requested screenshot could not be written.
int runWindowed(engine::App& app, const WindowOptions& options,
                const volatile std::sig_atomic_t* interrupted);

} // namespace render
