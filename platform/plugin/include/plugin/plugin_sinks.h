// Where the device plugin sends what it does not answer through a Callback: its log
// lines, its on-screen notices and clipboard copies. The owner of the plugin (the
// engine, the window layer) supplies them; the plugin knows nothing of either.
#pragma once

#include <functional>
#include <string>

namespace lexidice::plugin {

enum class LogLevel { info, warning, error };

using LogSink = std::function<void(LogLevel, std::string)>;
using NoticeSink = std::function<void(std::string)>;
using ClipboardSink = std::function<void(std::string label, std::string text)>;

/// Every sink is called on the plugin's worker thread (the log sink also on the thread
/// that creates or destroys the plugin), so each must be safe to call from there.
/// An empty log sink drops the lines; an empty notice or clipboard sink logs instead.
struct PluginSinks {
    LogSink log;
    NoticeSink notice;
    ClipboardSink clipboard;
};

} // namespace lexidice::plugin
