// Services: what the platform does for the game outside the world: sound
// output, opening an address, screen sleep, the clipboard, quality levels.
// Backends implement the interfaces; the defaults record what they were asked.
#pragma once

namespace engine {

class Services {
public:
    virtual ~Services() = default;
};

} // namespace engine
