/*
 * Works in two phases. While objects are being read, bind() checks the shape of each binding, adds
 * it to its event and queues the event's address with an index, and objectRef() queues a name with
 * its setter. Both store a copy of the current place, so an error found much later still names the
 * object that asked. resolve() then runs each queued name through the caller's lookup and connects
 * it. setObject() must come before setComponent(), because it clears the component.
 */
#include "screen_load_context.h"

#include "app.h"
#include "event.h"
#include "load_error.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace engine {

namespace {

// Builds a Binding from one JSON object and rejects what it does not know, so a misspelt key stops
// the load instead of leaving a control that does nothing. "args" may be left out; "target" and
// "call" may not.
Binding parseBinding(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw std::runtime_error("a binding must be an object {\"target\", \"call\", \"args\"}");
    }
    Binding b;
    for (const auto& [key, value] : json.items()) {
        if (key == "target" && value.is_string()) {
            b.target = value.get<std::string>();
        } else if (key == "call" && value.is_string()) {
            b.call = value.get<std::string>();
        } else if (key == "args" && value.is_array()) {
            b.args = value;
        } else if (key == "target" || key == "call") {
            // The branches above take the keys whose value has the right type, so a known key that
            // gets here has a wrong one: {"call": 3} ends as "binding 'call' must be a string".
            throw std::runtime_error(fmt::format("binding '{}' must be a string", key));
        } else if (key == "args") {
            throw std::runtime_error("binding 'args' must be an array");
        } else {
            throw std::runtime_error(fmt::format("binding has an unknown key '{}'", key));
        }
    }
    // One test covers both a key that was left out and one given as an empty string.
    if (b.target.empty() || b.call.empty()) {
        throw std::runtime_error("a binding needs a \"target\" and a \"call\"");
    }
    return b;
}

} // namespace

Resources& ScreenLoadContext::resources() {
    return app_.resources();
}

// Joins the parts that are set and skips the empty ones. With all four set it gives, for example,
// "menu.json: object 'Canvas/title', component Label, field onClick[1]".
std::string ScreenLoadContext::Location::describe() const {
    std::string s = file;
    if (!object.empty()) {
        s += fmt::format(": object '{}'", object);
    }
    if (!component.empty()) {
        s += fmt::format(", component {}", component);
    }
    if (!field.empty()) {
        s += fmt::format(", field {}", field);
    }
    return s;
}

void ScreenLoadContext::setObject(std::string path) {
    at_.object = std::move(path);
    at_.component.clear();
    // The old pointer belongs to the previous object's component; kept, it would make fieldOf()
    // search the wrong fields.
    fields_ = nullptr;
}

void ScreenLoadContext::setComponent(std::string type, const nlohmann::json* fields) {
    at_.component = std::move(type);
    fields_ = fields;
}

// Finds the field for error messages only. The caller must pass a reference into the current
// fields: a copy with equal content has another address and gives an empty name. The search covers
// the fields and the elements of array fields, so the second entry of "onClick" is found as
// "onClick[1]", while anything nested deeper gives an empty name.
std::string ScreenLoadContext::fieldOf(const nlohmann::json& value) const {
    // Components pass a part of their own fields; find which one by address.
    if (fields_ == nullptr || !fields_->is_object()) {
        return {};
    }
    for (const auto& [key, field] : fields_->items()) {
        if (&field == &value) {
            return key;
        }
        if (field.is_array()) {
            for (size_t i = 0; i < field.size(); ++i) {
                if (&field[i] == &value) {
                    return fmt::format("{}[{}]", key, i);
                }
            }
        }
    }
    return {};
}

void ScreenLoadContext::bind(Event& event, const nlohmann::json& json) {
    Location at = at_;
    at.field = fieldOf(json);
    // Adds one binding and queues it. Errors in its shape are rethrown as a LoadError that carries
    // the place, which parseBinding() does not know.
    const auto add = [&](const nlohmann::json& one, Location where) {
        try {
            event.addBinding(parseBinding(one));
        } catch (const std::exception& e) {
            throw LoadError(fmt::format("{}: {}", where.describe(), e.what()));
        }
        // An index is kept rather than the binding's address, since the event's list may move its
        // elements as more are added. The event itself must stay where it is until resolve().
        bindings_.push_back({&event, event.bindings().size() - 1, std::move(where)});
    };
    if (json.is_array()) {
        for (size_t i = 0; i < json.size(); ++i) {
            Location one = at;
            // Without a known field name there is nothing to number. With "onClick" the entries
            // become onClick[0], onClick[1] and so on.
            if (!one.field.empty()) {
                one.field += fmt::format("[{}]", i);
            }
            add(json[i], std::move(one));
        }
    } else if (!json.is_null()) {
        add(json, std::move(at));
    }
}

// The setter is kept and runs in resolve(), so whatever it captures has to live until then.
void ScreenLoadContext::objectRef(const std::string& name, std::function<void(GameObject&)> set) {
    refs_.push_back({name, std::move(set), at_});
}

// Connects the bindings first, then the references. A throw partway leaves the earlier entries
// connected and both queues full.
void ScreenLoadContext::resolve(const Lookup& lookup) {
    for (auto& pending : bindings_) {
        Binding& b = pending.event->bindings()[pending.index];
        GameObject* target = lookup(b.target);
        if (target == nullptr) {
            throw LoadError(
                fmt::format("{}: binding target '{}' not found", pending.at.describe(), b.target));
        }
        Component* component = nullptr;
        // Gathers the operations of the components passed over, for the error text. The first
        // component that offers the operation wins, so the list is complete exactly when none did.
        std::vector<std::string> offered;
        for (const auto& c : target->components()) {
            if (c->operation(b.call) != nullptr) {
                component = c.get();
                break;
            }
            for (auto& op : c->operationNames()) {
                offered.push_back(fmt::format("{}.{}", c->typeName(), op));
            }
        }
        if (component == nullptr) {
            throw LoadError(fmt::format("{}: object '{}' has no operation '{}' (it has: {})",
                                        pending.at.describe(), b.target, b.call,
                                        offered.empty()
                                            ? std::string("none")
                                            : fmt::format("{}", fmt::join(offered, ", "))));
        }
        b.object = target->weak();
        b.component = component;
    }
    for (auto& ref : refs_) {
        GameObject* target = lookup(ref.name);
        if (target == nullptr) {
            throw LoadError(
                fmt::format("{}: referenced object '{}' not found", ref.at.describe(), ref.name));
        }
        try {
            ref.set(*target);
        } catch (const std::exception& e) {
            throw LoadError(
                fmt::format("{}: reference to '{}': {}", ref.at.describe(), ref.name, e.what()));
        }
    }
    bindings_.clear();
    refs_.clear();
}

} // namespace engine
