// EventTrigger: actions for pointer events on its object, one entry per event
// type. It takes every pointer event that reaches it, so an element under it
// with no entry for a type does nothing for that type. Entries can be removed
// while the screen runs (or the whole component destroyed) so that the control
// stops reacting.
#pragma once

#include "engine/component.h"
#include "engine/event.h"

#include <vector>

namespace engine {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };

class EventTrigger : public ComponentOf<EventTrigger> {
public:
    static constexpr const char* kTypeName = "EventTrigger";

    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event callback;
    };

    /// Entries in the order the screen gives them; edit freely between events.
    std::vector<Entry> triggers;

    /// Fires every entry of `type`; false when there is none.
    bool fire(EventTriggerType type) const;
    bool has(EventTriggerType type) const;
    /// Removes every entry of `type`.
    void removeEntries(EventTriggerType type);

    /// "triggers": [{"eventID": "PointerClick", "callback": BINDING or [BINDINGS]}].
    void load(const nlohmann::json& fields, LoadContext& context) override;
};

} // namespace engine
