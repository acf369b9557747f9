// The headless driver's view of the UI, the 3D scene and the match.
#include "cube/mcr.h"
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/scene/box_collider.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "engine/scene/material.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "game_setup.h"
#include "headless_driver.h"
#include "match/cmgr.h"
#include "match/match_state_json.h"
#include "netlayer/node.h"

#include <glm/glm.hpp>

namespace lexidice {

namespace {

using nlohmann::json;

json color(const glm::vec4& c) {
    return json::array({c.r, c.g, c.b, c.a});
}

// Returns no value when there is no main camera or when the point's depth is zero or negative, so
// callers must handle a missing pixel.
std::optional<glm::vec2> worldToScreen(engine::App& app, const glm::vec3& p) {
    engine::Camera* cam = engine::Camera::main(app);
    if (cam == nullptr) {
        return std::nullopt;
    }
    const glm::vec3 s = cam->worldToScreenPoint(p);
    if (s.z <= 0.0f) {
        return std::nullopt; // behind the camera
    }
    return glm::vec2(s.x, s.y);
}

// Finds the box face whose outward normal points most directly against the camera's view, goes
// from the box's centre out to that face, then up in world space, and projects the result. Without
// a collider it projects the object's position raised by up; without a camera that route ends in
// no value.
std::optional<glm::vec2> frontPoint(engine::App& app, engine::GameObject& o, float up) {
    engine::Camera* cam = engine::Camera::main(app);
    auto* box = o.getComponent<engine::BoxCollider>();
    const engine::Transform& t = o.transform();
    if (cam == nullptr || box == nullptr) {
        return worldToScreen(app, t.position() + glm::vec3(0, up, 0));
    }
    // Of the box's six faces, the front one looks most against the camera's view.
    const glm::vec3 view = cam->transform().forward();
    // A mirrored object has a negative scale; the absolute value keeps depth a distance outward
    // along the normal.
    const glm::vec3 scale = glm::abs(t.lossyScale());
    glm::vec3 normal{0.0f};
    float depth = 0.0f;
    // The dot product of two unit vectors is at most 1, so the first face tested replaces this
    // starting value.
    float facing = 2.0f;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {-1.0f, 1.0f}) {
            glm::vec3 local{0.0f};
            local[axis] = sign;
            const glm::vec3 n = glm::normalize(t.rotation() * local);
            // The smallest dot product wins. For an unrotated box seen along +z, the local face
            // (0, 0, -1) gives -1 and is chosen; with a z size of 2 and a z scale of 1.5, its
            // depth is 0.5 * 2 * 1.5 = 1.5 world units.
            if (const float d = glm::dot(n, view); d < facing) {
                facing = d;
                normal = n;
                depth = 0.5f * box->size[axis] * scale[axis];
            }
        }
    }
    // The offset up is added after the rotation, along the world's y axis, so a turned box doesn't
    // tilt it.
    return worldToScreen(app, t.transformPoint(box->center) + normal * depth + glm::vec3(0, up, 0));
}

// Writes the selection straight into the Mcr and the trace into the Cmgr, then presses the confirm
// button's handler. The text returned covers only the checks made here.
std::string confirmWord(engine::App& app, const std::string& w, const std::vector<std::int16_t>& x,
                        const std::vector<std::int16_t>& y) {
    engine::GameObject* o = app.world().find("Cmgr");
    Cmgr* c = o == nullptr ? nullptr : o->getComponent<Cmgr>();
    auto* view = c == nullptr ? nullptr : dynamic_cast<Mcr*>(&*c->mcr);
    if (view == nullptr) {
        return "no match is playing";
    }
    // The lists run parallel to the word's bytes: "CAT" needs three x values and three y values.
    // Checking first leaves the current selection untouched when the lengths differ.
    if (x.size() != w.size() || y.size() != w.size()) {
        return "one cell per letter";
    }
    // The trace as the taps leave it: the cells in order, the word, ready to confirm.
    view->wDeselect();
    view->pos_x = x;
    view->pos_y = y;
    view->curlet = static_cast<std::int16_t>(x.size());
    c->clearTrace();
    for (std::size_t i = 0; i < w.size(); ++i) {
        // "CAT" becomes startTrace('C'), extendTrace('A'), extendTrace('T').
        i == 0 ? c->startTrace(w[i]) : c->extendTrace(w[i]);
    }
    c->enter_btn();
    // Empty means the confirmation was sent, not that the word was accepted; a script has to read
    // the outcome from the match state.
    return {};
}

std::optional<glm::vec2> screenPoint(engine::App& app, engine::GameObject& o) {
    if (o.getComponent<engine::RectTransform>() != nullptr) {
        return app.ui().screenPoint(o);
    }
    return worldToScreen(app, o.transform().position());
}

// Adds keys only for the components the object has. The order of the blocks matters, because
// several share a key and the later one wins: an input field's text replaces a Text's, and a
// material's colour replaces an image's.
void describe(engine::GameObject& o, json& out) {
    if (auto* text = o.getComponent<engine::Text>()) {
        out["text"] = text->text;
        out["color"] = color(text->color);
    }
    if (auto* image = o.getComponent<engine::Image>()) {
        out["color"] = color(image->color);
        if (image->sprite) {
            // A sprite from a sheet is named by sheet and index, such as "dice:3"; one without a
            // sheet takes its texture's name, or an empty string if it has no texture.
            out["sprite"] =
                image->sprite->sheet.empty()
                    ? (image->sprite->texture ? image->sprite->texture->name : std::string())
                    : image->sprite->sheet + ":" + std::to_string(image->sprite->index);
        } else {
            // Null marks an image without a sprite; an object without an image gets no "sprite"
            // key at all.
            out["sprite"] = nullptr;
        }
    }
    if (auto* field = o.getComponent<engine::InputField>()) {
        out["text"] = field->text();
    }
    if (auto* selectable = o.getComponent<engine::Selectable>()) {
        out["interactable"] = selectable->interactable();
    }
    if (auto* slider = o.getComponent<engine::Slider>()) {
        out["value"] = slider->value();
    }
    if (auto* dropdown = o.getComponent<engine::Dropdown>()) {
        out["value"] = dropdown->value();
    }
    if (auto* toggle = o.getComponent<engine::Toggle>()) {
        out["isOn"] = toggle->isOn();
    }
    if (auto* renderer = o.getComponent<engine::MeshRenderer>()) {
        if (auto material = renderer->sharedMaterial()) {
            out["material"] = material->name;
            out["color"] = color(material->color());
        }
    }
    if (auto* light = o.getComponent<engine::Light>()) {
        // The light's values are nested, so its colour can't overwrite the "color" key set above.
        out["light"] = {{"color", color(light->color)},
                        {"intensity", light->intensity},
                        {"range", light->range}};
    }
}

} // namespace

// Leaves screenshot and frameTimed empty. runWindow and runHeadless fill them in when there is a
// window or a frame log, and the driver checks both before calling them.
DriverHooks driverHooks() {
    DriverHooks h;
    h.screenPoint = screenPoint;
    h.worldToScreen = worldToScreen;
    h.frontPoint = frontPoint;
    h.click = [](engine::App& app, engine::GameObject& o) { return app.ui().click(o); };
    h.setSlider = [](engine::App& app, engine::GameObject& o, double v) {
        return app.ui().setSlider(o, v);
    };
    h.setDropdown = [](engine::App& app, engine::GameObject& o, int i) {
        return app.ui().setDropdown(o, i);
    };
    h.typeText = [](engine::App& app, engine::GameObject& o, const std::string& t) {
        return app.ui().typeInto(o, t);
    };
    h.describe = describe;
    h.matchState = matchStateJson;
    h.confirmWord = confirmWord;
    // Without a node, or with its client inactive, this is false and the driver runs frames
    // without waiting for the wall clock.
    h.realTime = [](engine::App& app) {
        const auto* node = app.provided<netlayer::Node>();
        return node != nullptr && node->isClientActive();
    };
    return h;
}

} // namespace lexidice
