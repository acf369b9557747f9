/*
 * Hands the UI component classes to the registry by type alone, with no other data, so a new
 * control that is to be registered with them needs its header included above and its own add line
 * in the function below.
 */
#include "ui_components.h"

#include "back_key.h"
#include "button.h"
#include "canvas.h"
#include "dialog.h"
#include "dropdown.h"
#include "engine/component_registry.h"
#include "event_trigger.h"
#include "image.h"
#include "input_field.h"
#include "rect_transform.h"
#include "scroll_rect.h"
#include "slider.h"
#include "text.h"
#include "toggle.h"

namespace engine {

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<RectTransform>();
    registry.add<BackKey>();
    registry.add<Canvas>();
    registry.add<Dialog>();
    registry.add<Text>();
    registry.add<Image>();
    registry.add<Button>();
    registry.add<Toggle>();
    registry.add<Slider>();
    registry.add<InputField>();
    registry.add<Dropdown>();
    registry.add<ScrollRect>();
    registry.add<EventTrigger>();
}

} // namespace engine
