/*
 * Drives a running App from lines of JSON and answers each command with one JSON object. A line
 * passes from run to execute, which parses it and turns exceptions into failed results, and on to
 * dispatch, which carries out the verb. Verbs that act on the game set input or call a hook, then
 * step at least one frame so that the game can react before the answer is written; verbs that only
 * report run no frame. Each frame advances the game by the same fixed step, so durations in
 * commands are game time, and the wall clock matters only while the realTime hook asks for pacing.
 */
#include "headless_driver.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/screens.h"
#include "engine/ui/ui_system.h"

#include <cmath>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace lexidice {

namespace {

using nlohmann::json;

// Thrown for a command that is well formed but can't be carried out. Its message reaches the
// script unchanged, whereas JSON exceptions get a "bad argument" prefix in execute.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

json vec(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}

// The payload must be a JSON object, since "ok" is added to it by key. It is taken by value, so
// the caller's copy stays as it was.
json ok(json payload = json::object()) {
    payload["ok"] = true;
    return payload;
}

json fail(const std::string& why) {
    return {{"ok", false}, {"error", why}};
}

/// "confirm", or ["turn", "left"] for an action with a direction.
engine::ActionEvent actionOf(const json& arg) {
    const bool withDirection = arg.is_array() && arg.size() == 2;
    // An array of any other length also takes the plain string route, where get throws and execute
    // reports a bad argument.
    const std::string name = withDirection ? arg.at(0).get<std::string>() : arg.get<std::string>();
    const auto action = engine::actionNamed(name);
    if (!action) {
        throw CommandError("unknown action " + name);
    }
    engine::ActionEvent event{*action};
    if (engine::needsDirection(*action)) {
        const auto direction =
            withDirection ? engine::directionNamed(arg.at(1).get<std::string>()) : std::nullopt;
        // Both a missing direction and an unknown one end up here, so ["turn", "sideways"] gets
        // the same error as "turn".
        if (!direction) {
            throw CommandError("action " + name + " needs a direction: [\"" + name +
                               "\", \"left\"|\"right\"|\"up\"|\"down\"]");
        }
        event.direction = *direction;
    } else if (withDirection) {
        // A superfluous direction is an error rather than being ignored, so a mistaken script
        // doesn't pass unnoticed.
        throw CommandError("action " + name + " takes no direction");
    }
    return event;
}

} // namespace

// Stops early once the game asks to quit, so fewer than n frames may run. Zero or a negative n
// runs none.
void HeadlessDriver::frames(int n) {
    for (int i = 0; i < n && !app_.quitRequested(); ++i) {
        pace();
        if (!hooks_.frameTimed) {
            app_.frame(kFrameSeconds);
            continue;
        }
        // Taken after pace, so that the time reported covers the frame's work and not the sleep
        // before it.
        const auto start = std::chrono::steady_clock::now();
        app_.frame(kFrameSeconds);
        hooks_.frameTimed(app_, std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
    }
}

// Keeps in nextFrame_ the moment the coming frame is due; the zero time point means that no
// schedule is running.
void HeadlessDriver::pace() {
    const auto now = std::chrono::steady_clock::now();
    if (!hooks_.realTime || !hooks_.realTime(app_)) {
        // Dropping the schedule makes a later return to real time start from that moment instead
        // of an old deadline.
        nextFrame_ = {};
        return;
    }
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(kFrameSeconds));
    // A delay of up to one step is made up. With a step of about 16.7 ms and a frame due at 100
    // ms, arriving at 110 runs it at once and the next is due at 116.7; arriving at 120 restarts
    // the schedule from 120.
    if (nextFrame_ == std::chrono::steady_clock::time_point{} || nextFrame_ + step < now) {
        nextFrame_ = now; // starting, or far behind: no burst of frames to catch up
    }
    std::this_thread::sleep_until(nextFrame_);
    // Counting from the deadline rather than from the wake-up time keeps small oversleeps from
    // adding up.
    nextFrame_ += step;
}

json HeadlessDriver::execute(const std::string& line) {
    // With exceptions turned off, malformed text yields a discarded value, which the check below
    // rejects.
    json command = json::parse(line, nullptr, false);
    const bool waitFor = command.is_object() && command.contains("wait_for");
    // Two keys are accepted only for "wait_for" with "timeout". An empty object fails too, which
    // lets dispatch read the first key without checking for one.
    if (command.is_discarded() || !command.is_object() ||
        command.size() != (waitFor && command.contains("timeout") ? 2u : 1u)) {
        return fail("a command is one JSON object with one key, for example {\"frames\": 10}");
    }
    try {
        return dispatch(command);
    } catch (const CommandError& e) {
        return fail(e.what());
    } catch (const json::exception& e) {
        return fail(std::string("bad argument: ") + e.what());
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

// Without strict, failed commands are written out but don't affect the exit code. With it, the
// first failure is still written before the run ends with 1.
int HeadlessDriver::run(std::istream& in, std::ostream& out, bool strict) {
    std::string line;
    while (!app_.quitRequested() && std::getline(in, line)) {
        // A blank line gets no answer, so results correspond to the non-blank lines.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        const json result = execute(line);
        // Invalid UTF-8 is replaced, because dump would otherwise throw here, outside execute's
        // handlers. The flush lets a program at the other end of a pipe read each answer before it
        // sends the next command.
        out << result.dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
        if (strict && !result.value("ok", false)) {
            return 1;
        }
    }
    return 0;
}

// Never returns a missing object: a failed lookup throws, so the verbs can use the reference
// directly.
engine::GameObject& HeadlessDriver::object(const json& name) {
    const std::string n = name.get<std::string>();
    // "row/part": the part under the first active object named row (rows of a list share their
    // parts' names).
    const std::size_t slash = n.find('/');
    // Without a slash, substr takes the whole name. Only the first slash splits, so "row/a/b"
    // looks for "a/b" below row.
    engine::GameObject* o = app_.world().find(n.substr(0, slash));
    if (o != nullptr && slash != std::string::npos) {
        engine::Transform* part = o->transform().find(n.substr(slash + 1));
        // The part has to be active together with its parents; a hidden one is reported as not
        // found.
        o = part == nullptr || !part->gameObject().activeInHierarchy() ? nullptr
                                                                       : &part->gameObject();
    }
    if (o == nullptr) {
        throw CommandError("no active object named " + n);
    }
    return *o;
}

// A missing hook and an object without a visible point give the same error.
glm::vec2 HeadlessDriver::screenPointOf(engine::GameObject& o) {
    if (hooks_.screenPoint) {
        if (auto p = hooks_.screenPoint(app_, o)) {
            return *p;
        }
    }
    throw CommandError("object " + o.name() + " has no point on the screen");
}

// Presses for one frame at the start, moves over the given number of frames, and releases at the
// end in one more: 30 steps take 32 frames. Zero steps skip the loop, and with it the division.
json HeadlessDriver::drag(const glm::vec2& from, const glm::vec2& to, int steps) {
    app_.input().setPointer(from, true);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
        // Each position is worked out from the start point, so rounding errors don't build up
        // along the way.
        app_.input().setPointer(
            from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), true);
        frames(1);
    }
    app_.input().setPointer(to, false);
    frames(1);
    return ok();
}

json HeadlessDriver::dispatch(const json& command) {
    // The JSON library keeps object keys sorted, and "timeout" comes before "wait_for", so the
    // first key would be the wrong verb when both are present.
    const std::string verb = command.contains("wait_for") ? "wait_for" : command.begin().key();
    const json& arg = command.at(verb);
    if (verb == "load") {
        app_.screens().load(arg.get<std::string>());
        // The new screen takes over at the end of a frame, so current() can be checked only after
        // one has run.
        frames(1);
        if (app_.screens().current() != arg.get<std::string>()) {
            throw CommandError("screen " + arg.get<std::string>() + " did not load (see the log)");
        }
        return ok({{"screen", app_.screens().current()}});
    }
    if (verb == "frames") {
        frames(arg.get<int>());
        return ok({{"frame", app_.clock().frameCount()}});
    }
    if (verb == "seconds") {
        // Rounds up to whole frames: 0.51 s is 30.6 frames and runs 31. The small subtraction
        // keeps a quotient such as 30.000000000000004 from becoming 31 frames.
        frames(static_cast<int>(std::ceil(arg.get<double>() / kFrameSeconds - 1e-9)));
        return ok({{"time", app_.clock().time()}});
    }
    if (verb == "wait_for") {
        const std::string name = arg.get<std::string>();
        const double timeout = command.value("timeout", 10.0);
        const double until = app_.clock().time() + timeout;
        // The name goes to the world whole, without the "row/part" split that object makes.
        // Because the search comes before the time check, an object already there succeeds even
        // with a timeout of 0.
        while (app_.world().find(name) == nullptr) {
            // The tolerance absorbs rounding in the summed frame times, which could otherwise cost
            // an extra frame. The quit check is needed because frames does nothing after a quit,
            // so the clock would stand still and the loop never end.
            if (app_.clock().time() >= until - 1e-9 || app_.quitRequested()) {
                throw CommandError("no active object " + name + " after " +
                                   std::to_string(timeout) + " s");
            }
            frames(1);
        }
        return ok({{"time", app_.clock().time()}});
    }
    if (verb == "click") {
        if (!hooks_.click) {
            throw CommandError("clicking needs the UI");
        }
        auto& o = object(arg);
        if (auto why = hooks_.click(app_, o); !why.empty()) {
            throw CommandError(why);
        }
        frames(1);
        return ok();
    }
    // All three take [object, value]. The object is looked up first, so a wrong name is reported
    // even when the hook is missing.
    if (verb == "slider" || verb == "dropdown" || verb == "type") {
        auto& o = object(arg.at(0));
        std::string why;
        if (verb == "slider" && hooks_.setSlider) {
            why = hooks_.setSlider(app_, o, arg.at(1).get<double>());
        } else if (verb == "dropdown" && hooks_.setDropdown) {
            why = hooks_.setDropdown(app_, o, arg.at(1).get<int>());
        } else if (verb == "type" && hooks_.typeText) {
            why = hooks_.typeText(app_, o, arg.at(1).get<std::string>());
        } else {
            why = verb + " needs the UI";
        }
        if (!why.empty()) {
            throw CommandError(why);
        }
        frames(1);
        return ok();
    }
    // The argument is [x, y, down]. Unlike "tap", this sends no release, so a script sends a
    // second command with false.
    if (verb == "pointer") {
        app_.input().setPointer({arg.at(0).get<float>(), arg.at(1).get<float>()},
                                arg.at(2).get<bool>());
        frames(1);
        return ok();
    }
    if (verb == "wheel") {
        app_.input().addWheel(arg.get<float>());
        frames(1);
        return ok();
    }
    if (verb == "key") {
        // "shift+left": the key with Shift held.
        std::string name = arg.get<std::string>();
        // A bare "shift+" has no key after it, so it is looked up whole and not cut to an empty
        // name.
        const bool shift = name.starts_with("shift+") && name.size() > 6;
        if (shift) {
            name.erase(0, 6);
        }
        const auto key = engine::keyNamed(name);
        if (!key) {
            throw CommandError("unknown key " + arg.get<std::string>());
        }
        app_.input().pressKey(*key, shift);
        frames(1);
        return ok();
    }
    if (verb == "action") {
        app_.input().addAction(actionOf(arg));
        frames(1);
        return ok();
    }
    // Names no object, unlike "type", which passes its text to a given one through a hook.
    if (verb == "text") {
        // Typed characters, for the field being edited, as a keyboard's text input gives them.
        app_.input().addText(arg.get<std::string>());
        frames(1);
        return ok();
    }
    if (verb == "focus") {
        const engine::KeyFocus& f = app_.ui().keyFocus();
        const auto name = [](const engine::GameObject* o) {
            return o != nullptr ? json(o->name()) : json(nullptr);
        };
        return ok({{"focus", name(f.current())}, {"item", name(f.currentItem())}});
    }
    if (verb == "tap") {
        // The point is found once, before the press, so press and release share a pixel even if
        // the object moves during the four frames.
        const glm::vec2 p = screenPointOf(object(arg));
        app_.input().setPointer(p, true);
        frames(3);
        app_.input().setPointer(p, false);
        frames(1);
        return ok({{"at", {p.x, p.y}}});
    }
    if (verb == "swipe") {
        auto& o = object(arg.at(0));
        const std::string way = arg.at(1).get<std::string>();
        const bool horizontal = way == "left" || way == "right";
        if (!horizontal && way != "up" && way != "down") {
            throw CommandError("swipe direction must be left, right, up or down");
        }
        if (!hooks_.frontPoint) {
            throw CommandError("swiping needs a camera");
        }
        // Pressed on the visible front face, as a player does: level with the die's centre
        // turns it about the vertical, one world unit above about the horizontal. The centre
        // of the box itself may lie behind a face seen from above or below, where the press
        // lands off the band of the turn.
        const auto start = hooks_.frontPoint(app_, o, horizontal ? 0.0f : 1.0f);
        if (!start) {
            throw CommandError("the front face of " + o.name() + " is not on the screen");
        }
        glm::vec2 step{0.0f};
        if (horizontal) {
            step.x = way == "left" ? -120.0f : 120.0f;
        } else {
            // Screen y grows upwards: from (400, 300), "down" ends at (400, 180).
            step.y = way == "down" ? -120.0f : 120.0f;
        }
        // 120 px over 0.5 s: 30 frames at 60 frames a second.
        drag(*start, *start + step, 30);
        return ok({{"from", {start->x, start->y}}, {"to", {start->x + step.x, start->y + step.y}}});
    }
    if (verb == "dump") {
        return ok({{"object", dump(object(arg))}});
    }
    if (verb == "scene") {
        json objects = json::array();
        for (engine::GameObject* root : app_.world().roots()) {
            if (!root->destroyed()) {
                objects.push_back(tree(*root));
            }
        }
        return ok({{"screen", app_.screens().current()}, {"objects", objects}});
    }
    if (verb == "state") {
        // A missing hook gives null, just as having no match does, so both end in the same error.
        json state = hooks_.matchState ? hooks_.matchState(app_) : json();
        if (state.is_null()) {
            throw CommandError("no match is loaded");
        }
        return ok({{"state", state}});
    }
    if (verb == "confirm") {
        // {"confirm": {"word": "CAT", "cells": [[x, y], ...]}}: a word whose dice a script
        // cannot turn to the front by gestures it would have to work out.
        if (!hooks_.confirmWord) {
            throw CommandError("confirming needs a match");
        }
        std::vector<std::int16_t> x, y;
        // Splits the pairs into parallel lists: [[1, 2], [3, 4]] gives x = 1, 3 and y = 2, 4. A
        // cell with fewer than two numbers throws and is reported as a bad argument.
        for (const json& cell : arg.at("cells")) {
            x.push_back(cell.at(0).get<std::int16_t>());
            y.push_back(cell.at(1).get<std::int16_t>());
        }
        if (auto why = hooks_.confirmWord(app_, arg.at("word").get<std::string>(), x, y);
            !why.empty()) {
            throw CommandError(why);
        }
        frames(1);
        return ok();
    }
    if (verb == "log") {
        json lines = json::array();
        for (const auto& l : app_.log().takeCaptured()) {
            lines.push_back({{"level", engine::levelName(l.level)}, {"text", l.text}});
        }
        return ok({{"lines", lines}});
    }
    if (verb == "screenshot") {
        if (!hooks_.screenshot) {
            throw CommandError("screenshots need the window backend (run without --headless)");
        }
        if (auto why = hooks_.screenshot(app_, arg.get<std::string>()); !why.empty()) {
            throw CommandError(why);
        }
        return ok({{"file", arg.get<std::string>()}});
    }
    throw CommandError("unknown command " + verb);
}

// Walks the hierarchy depth first. "active" is the object's own flag, so a child can show true
// below an inactive parent.
json HeadlessDriver::tree(engine::GameObject& o) {
    json node = {{"name", o.name()}, {"active", o.activeSelf()}};
    if (hooks_.describe) {
        // describe fills a scratch object from which only the text is copied, keeping the listing
        // of a whole scene short; dump gives the rest for one object.
        json extra = json::object();
        hooks_.describe(o, extra);
        if (extra.contains("text")) {
            node["text"] = extra["text"];
        }
    }
    json children = json::array();
    for (engine::Transform* c : o.transform().children()) {
        if (!c->gameObject().destroyed()) {
            children.push_back(tree(c->gameObject()));
        }
    }
    node["children"] = children;
    return node;
}

json HeadlessDriver::dump(engine::GameObject& o) {
    auto& t = o.transform();
    json components = json::array();
    for (const auto& c : o.components()) {
        components.push_back(std::string(c->typeName()));
    }
    json children = json::array();
    for (engine::Transform* c : t.children()) {
        children.push_back(c->gameObject().name());
    }
    // Position and angles come in world and local form, but "scale" is the local one. Children are
    // listed by name only, without descending into them.
    json out = {{"name", o.name()},
                {"active", o.activeSelf()},
                {"position", vec(t.position())},
                {"localPosition", vec(t.localPosition())},
                {"euler", vec(t.eulerAngles())},
                {"localEuler", vec(t.localEulerAngles())},
                {"scale", vec(t.localScale())},
                {"components", components},
                {"children", children}};
    if (hooks_.describe) {
        hooks_.describe(o, out);
    }
    return out;
}

} // namespace lexidice
