/*
 * Builds the App's device plugin and routes what it emits: log lines go straight to the App's log,
 * notices and clipboard texts into an inbox that AndroidCaller::update empties. Callers go through
 * deviceLink, which makes the link at first need and afterwards returns the one the App holds.
 */
#include "persistent/device_link.h"

#include "engine/app.h"
#include "engine/log.h"

namespace lexidice {

namespace {

engine::LogLevel toEngine(lexidice::plugin::LogLevel level) {
    switch (level) {
    case lexidice::plugin::LogLevel::warning:
        return engine::LogLevel::Warning;
    case lexidice::plugin::LogLevel::error:
        return engine::LogLevel::Error;
    default:
        return engine::LogLevel::Info;
    }
}

} // namespace

DeviceLink& provideDeviceLink(engine::App& app) {
    auto link = std::make_shared<DeviceLink>();
    link->inbox = std::make_shared<WaitTable>();
    engine::Log& log = app.log();
    // Held weakly, so the sinks do not keep the inbox alive; text arriving after it is gone is
    // dropped.
    std::weak_ptr<WaitTable> inbox = link->inbox;
    lexidice::plugin::PluginSinks sinks;
    sinks.log = [&log](lexidice::plugin::LogLevel level, std::string line) {
        log.write(toEngine(level), line);
    };
    sinks.notice = [inbox](std::string text) {
        if (auto box = inbox.lock()) {
            box->pushNotice(std::move(text));
        }
    };
    sinks.clipboard = [inbox, &log](std::string label, std::string text) {
        // The clipboard belongs to the main thread; the copy is logged by label only.
        log.infof("clipboard copy requested ({})", label);
        if (auto box = inbox.lock()) {
            box->pushClipboard(std::move(text));
        }
    };
    link->plugin = std::make_shared<lexidice::plugin::DevicePlugin>(std::move(sinks));
    // Taken before the move below empties `link`; the reference stays valid while the App holds
    // the object.
    DeviceLink& made = *link;
    app.provide(std::move(link));
    return made;
}

DeviceLink& deviceLink(engine::App& app) {
    if (DeviceLink* link = app.provided<DeviceLink>()) {
        return *link;
    }
    return provideDeviceLink(app);
}

} // namespace lexidice
