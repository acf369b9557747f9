// Graphic: what Text and Image share, the drawn and clickable part of a UI
// element. Clicks land on graphics (raycastTarget) and go up the tree to the
// first control; a graphic with no control above it still blocks what lies under it.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Component;
class UiFields;

class Graphic {
public:
    virtual ~Graphic() = default;

    glm::vec4 color{1.0f};
    /// Takes the pointer; false lets clicks through to what lies below.
    bool raycastTarget = true;
    /// Set by a control for its state (pressed, disabled, …); drawn as color × tint,
    /// so code that sets `color` and a control's state do not overwrite each other.
    glm::vec4 tint{1.0f};

    /// The colour to draw with.
    glm::vec4 drawColor() const { return color * tint; }
    /// The component this graphic is (a Text or an Image).
    virtual Component& graphicComponent() = 0;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    Graphic& operator=(const Graphic&) = default;
    /// Reads "color" and "raycastTarget".
    void loadGraphic(UiFields& fields);
};

} // namespace engine
