// lexidice: chooses the backend (window or headless), wires it to the App and runs.
#include "crash/crash_reporter.h"
#include "game_setup.h"
#include "launch_options.h"

#include <csignal>
#include <iostream>

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) {
    interrupted = 1;
}

} // namespace

int main(int argc, char** argv) {
    // First, so that a crash anywhere after this leaves a report.
    crash::installCrashHandlers();
    auto parsed = lexidice::parseCommandLine(argc, argv);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output;
        return parsed.exitCode;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    return lexidice::runGame(*parsed.options, argc > 0 ? argv[0] : nullptr, &interrupted);
}
