/*
 * Reads the colour and pointer fields that graphics share from JSON.
 */
#include "graphic.h"

#include "ui_fields.h"

namespace engine {

void Graphic::loadGraphic(UiFields& fields) {
    fields.readColor("color", color);
    fields.read("raycastTarget", raycastTarget);
}

} // namespace engine
