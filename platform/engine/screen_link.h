// ScreenLink: lets a screen's controls change the screen. Its operation `load`
// takes the screen's name as its argument, or uses the component's own field
// "screen" when the binding gives none: {"target": "links", "call": "load",
// "args": ["Scenes/about"]}.
#pragma once

#include "component.h"

#include <string>

namespace engine {

class ScreenLink : public ComponentOf<ScreenLink> {
public:
    static constexpr const char* kTypeName = "ScreenLink";

    ScreenLink();
    void load(const nlohmann::json& fields, LoadContext& context) override;

    /// The screen `load` opens when the binding names none.
    std::string screen;

private:
    void open(const nlohmann::json& args);
};

} // namespace engine
