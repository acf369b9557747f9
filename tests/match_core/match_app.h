// A headless App with the match screen's components registered, started on a quick match.
#pragma once

#include "engine/app.h"
#include "match/cmgr.h"
#include "test_app.h"

#include <memory>
#include <string>

namespace match_test {

class MatchApp {
public:
    /// `withDictionary` false leaves the generated assets (and so the resource "mwnn") out.
    explicit MatchApp(bool withDictionary = true);

    engine::App& app() { return *app_; }
    lexidice::Cmgr* cmgr();
    lexidice::Cmgr& loadedCmgr();

    /// Builds "settings" and "spmgr" from `settings`, loads the match screen and runs frames
    /// until the field is ready or `timeout` seconds of game time have passed.
    bool start(const std::string& settings, double timeout = 60.0);
    /// Runs frames until `done` holds or `timeout` seconds of game time have passed.
    template <typename F> bool runUntil(F done, double timeout) {
        const double until = app_->clock().time() + timeout;
        while (!done()) {
            if (app_->clock().time() >= until) {
                return false;
            }
            app_->frame(1.0 / 60.0);
        }
        return true;
    }
    /// Runs a task of the controller to its end (judging waits for the dictionary).
    void runTask(engine::Task task, double timeout = 20.0);
    std::string text(const std::string& name);

private:
    testing_support::TempDir dir_;
    std::unique_ptr<engine::App> app_;
};

} // namespace match_test
