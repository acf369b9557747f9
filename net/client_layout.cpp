#include "net/client_layout.h"

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fields.h"

#include <nlohmann/json.hpp>

namespace lexidice {

void ClientLayout::load(const nlohmann::json& fields, engine::LoadContext& /*context*/) {
    engine::UiFields f(fields);
    for (auto [name, out] :
         {std::pair{"anchoredPosition", &anchoredPosition}, std::pair{"sizeDelta", &sizeDelta}}) {
        if (f.get(name) != nullptr) {
            glm::vec2 v{0.0f};
            f.read(name, v);
            *out = v;
        }
    }
    f.finish();
}

void ClientLayout::awake() {
    if (const auto* rt = gameObject().getComponent<engine::RectTransform>()) {
        hostPosition_ = rt->anchoredPosition;
        hostSize_ = rt->sizeDelta;
    }
}

void ClientLayout::arrange(bool client) {
    auto* rt = gameObject().getComponent<engine::RectTransform>();
    if (rt == nullptr) {
        return;
    }
    rt->anchoredPosition = client ? anchoredPosition.value_or(hostPosition_) : hostPosition_;
    rt->sizeDelta = client ? sizeDelta.value_or(hostSize_) : hostSize_;
}

} // namespace lexidice
