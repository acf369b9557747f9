/*
 * Runs the callbacks bound to a pointer event type and reads the entries from a screen's JSON.
 * Loading sizes the vector first and then binds each callback in place. Firing invokes matching
 * entries in stored order and reports whether one was found.
 */
#include "event_trigger.h"

#include "engine/load_context.h"
#include "ui_fields.h"

#include <algorithm>

namespace engine {

bool EventTrigger::fire(EventTriggerType type) const {
    // A copy: an action may remove entries, even this one.
    bool any = false;
    // Since the copy is what runs, an entry removed by an earlier callback still fires in this
    // round, and one added by a callback waits for the next event.
    const std::vector<Entry> entries = triggers;
    for (const Entry& e : entries) {
        if (e.eventID == type) {
            e.callback.invoke();
            any = true;
        }
    }
    return any;
}

bool EventTrigger::has(EventTriggerType type) const {
    return std::any_of(triggers.begin(), triggers.end(),
                       [type](const Entry& e) { return e.eventID == type; });
}

void EventTrigger::removeEntries(EventTriggerType type) {
    std::erase_if(triggers, [type](const Entry& e) { return e.eventID == type; });
}

void EventTrigger::load(const nlohmann::json& json, LoadContext& context) {
    UiFields f(json);
    const nlohmann::json* list = f.get("triggers");
    f.finish();
    // Without the key the entries stay as they are; an empty array clears them, because the resize
    // below then goes to 0.
    if (list == nullptr) {
        return;
    }
    if (!list->is_array()) {
        UiFields::bad("triggers", "an array of {\"eventID\", \"callback\"}");
    }
    // Every entry exists before any is bound: the loader keeps pointers to the events.
    triggers.resize(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        UiFields entry((*list)[i]);
        entry.readEnum("eventID", triggers[i].eventID,
                       {{"PointerEnter", EventTriggerType::PointerEnter},
                        {"PointerExit", EventTriggerType::PointerExit},
                        {"PointerDown", EventTriggerType::PointerDown},
                        {"PointerUp", EventTriggerType::PointerUp},
                        {"PointerClick", EventTriggerType::PointerClick}});
        if (const nlohmann::json* b = entry.get("callback")) {
            context.bind(triggers[i].callback, *b);
        }
        entry.finish();
    }
}

} // namespace engine
