/*
 * Keeps the options, the chosen index and the open state, and works out where the list's rows go.
 * Changes made through the option and value methods end in showCaption, which copies the chosen
 * text into a child Text; load leaves that to onEnable. itemRect asks opensUpward on each call, so
 * rows follow the window's current room.
 */
#include "dropdown.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/load_context.h"
#include "rect_transform.h"
#include "text.h"
#include "ui_fields.h"

#include <algorithm>

namespace engine {

void Dropdown::addOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    showCaption();
}

void Dropdown::clearOptions() {
    options_.clear();
    value_ = 0;
    open_ = false;
    showCaption();
}

int Dropdown::clamp(int index) const {
    // With no options the upper bound is raised to 0, giving index 0 and keeping std::clamp's
    // bounds in order.
    return std::clamp(index, 0, std::max(static_cast<int>(options_.size()) - 1, 0));
}

void Dropdown::setValue(int index) {
    const int next = clamp(index);
    // Compared after clamping: with three options and 2 chosen, asking for 9 changes nothing and
    // fires no event.
    if (next == value_) {
        return;
    }
    value_ = next;
    showCaption();
    // Fired last, so listeners already see the new value and caption.
    onValueChanged.invoke(nlohmann::json::array({value_}));
}

void Dropdown::setValueWithoutNotify(int index) {
    value_ = clamp(index);
    showCaption();
}

void Dropdown::show() {
    if (isInteractable() && !options_.empty()) {
        open_ = true;
    }
}

bool Dropdown::press() {
    if (!isInteractable()) {
        return false;
    }
    if (open_) {
        hide();
    } else {
        show();
    }
    // True even when show left an empty list closed: the click was still taken.
    return true;
}

bool Dropdown::opensUpward() const {
    const auto* rt = attached() ? gameObject().getComponent<RectTransform>() : nullptr;
    if (rt == nullptr) {
        return false;
    }
    // In window pixels, y up: the list is one row of the dropdown's height per option.
    const UiRect onScreen = rt->screenRect();
    const float list = static_cast<float>(options_.size()) * onScreen.size.y;
    const float below = onScreen.min.y;
    const float above = static_cast<float>(app().input().screenHeight()) - onScreen.max().y;
    // Opens upward only if the list does not fit below and there is more room above: five rows of
    // 40 need 200, so 120 below and 300 above flips it.
    return list > below && above > below;
}

UiRect Dropdown::itemRect(int index) const {
    const auto* rt = attached() ? gameObject().getComponent<RectTransform>() : nullptr;
    const UiRect own = rt != nullptr ? rt->rect() : UiRect{};
    const float h = own.size.y;
    if (opensUpward()) {
        return {{own.min.x, own.max().y + static_cast<float>(index) * h}, own.size};
    }
    // Rows are stacked outward from the dropdown. With its lower edge at 100 and height 40, rows 0
    // and 1 start at 60 and 20; opening upward they start at 140 and 180.
    return {{own.min.x, own.min.y - static_cast<float>(index + 1) * h}, own.size};
}

void Dropdown::onEnable() {
    applyState();
    showCaption();
}

void Dropdown::showCaption() {
    if (captionTextPath.empty() || !attached()) {
        return;
    }
    if (const Transform* t = transform().find(captionTextPath)) {
        if (Text* caption = t->gameObject().getComponent<Text>()) {
            const auto i = static_cast<size_t>(value_);
            // An empty list fails the index test and blanks the caption.
            caption->text = i < options_.size() ? options_[i] : std::string();
        }
    }
}

void Dropdown::load(const nlohmann::json& json, LoadContext& context) {
    UiFields f(json);
    loadSelectable(f);
    f.read("captionText", captionTextPath);
    if (const nlohmann::json* o = f.get("options")) {
        if (!o->is_array()) {
            UiFields::bad("options", "an array of strings");
        }
        for (const auto& option : *o) {
            if (!option.is_string()) {
                UiFields::bad("options", "an array of strings");
            }
            options_.push_back(option.get<std::string>());
        }
    }
    int v = value_;
    f.read("value", v);
    // Must follow the options, whose count sets the range. No event fires on loading.
    value_ = clamp(v);
    if (const nlohmann::json* b = f.get("onValueChanged")) {
        context.bind(onValueChanged, *b);
    }
    f.finish();
}

} // namespace engine
