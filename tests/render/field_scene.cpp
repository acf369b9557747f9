/*
 * Builds small engine worlds in code, so that drawing can be tested without a scene file. One half
 * makes a camera and a square of dice that share their materials; the other makes a canvas and
 * hangs elements below it, with text, images and sliders all placed by the same basic element
 * function. The order in which a die's children are created is part of the contract, because its
 * light is later found by index. Layout is a separate step for callers that draw without running a
 * frame, and it comes after the elements are in place.
 */
#include "field_scene.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene/camera.h"
#include "engine/scene/light.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include <cmath>
#include <fmt/format.h>

namespace render_fixture {

namespace {

// Offset from the die's centre and turn in degrees. An unturned quad looks towards negative z,
// where the camera stands, so face 1 needs no turn.
struct FacePlace {
    glm::vec3 position;
    glm::vec3 euler;
};

// Faces 1–6 sit just outside the body, each turned to look out of its side.
const FacePlace kFaces[6] = {
    {{0, 0, -0.505f}, {0, 0, 0}},  {{0, 0, 0.505f}, {0, 180, 0}}, {{0.505f, 0, 0}, {0, 270, 0}},
    {{-0.505f, 0, 0}, {0, 90, 0}}, {{0, 0.505f, 0}, {90, 0, 0}},  {{0, -0.505f, 0}, {270, 0, 0}},
};

std::shared_ptr<engine::Texture> drawnLetter(char letter) {
    // A light tile with a dark frame and a bar whose height tells the letter.
    auto t = std::make_shared<engine::Texture>();
    t->name = std::string("letter_") + letter;
    t->width = t->height = 64;
    t->rgba.resize(64 * 64 * 4);
    // The remainder is taken before the doubling: 'A' gives 10, which marks rows 9 to 17, and 'C'
    // gives 14, which marks rows 9 to 21.
    const int bar = 10 + (letter - 'A') % 26 * 2;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool frame = x < 4 || y < 4 || x > 59 || y > 59;
            const bool mark = x > 26 && x < 38 && y > 8 && y < 8 + bar;
            const std::uint8_t v = frame || mark ? 40 : 235;
            // Rows follow one another with four bytes a pixel: x 1, y 2 starts at byte (2 * 64 +
            // 1) * 4 = 516.
            std::uint8_t* p = &t->rgba[static_cast<size_t>(y * 64 + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    t->revision = 1;
    return t;
}

// Reuses a rect transform the object already has, so callers can ask for one without adding a
// second.
engine::RectTransform& rectOf(engine::GameObject& o) {
    if (auto* rt = o.getComponent<engine::RectTransform>()) {
        return *rt;
    }
    return o.addComponent<engine::RectTransform>();
}

} // namespace

// Falls back to the drawn tile both when there is no file and when the file gives no texture. A
// drawn tile is made anew on each call and is not stored in the app's resources.
std::shared_ptr<engine::Texture> letterTexture(engine::App& app, char letter) {
    const std::string name = std::string("Textures/letter_") + letter;
    if (app.resources().findFile(name, ".png")) {
        if (auto t = app.resources().texture(name)) {
            return t;
        }
    }
    return drawnLetter(letter);
}

// Returns the parent of the dice; the camera is a separate object in the world, not a child of the
// field.
engine::GameObject& buildField(engine::App& app, int n) {
    engine::World& world = app.world();
    engine::GameObject& cameraObject = world.create("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.backgroundColor = {0.08f, 0.1f, 0.16f, 1.0f};
    const float extent = static_cast<float>(n) * kSpacing;
    // Half the field's height over the tangent of half the viewing angle just fits it; 1.15 leaves
    // a margin. For n = 3 and an angle of 60 degrees: 3.9 * 0.5 / 0.577 * 1.15, about 3.9 units.
    const float distance =
        extent * 0.5f / std::tan(glm::radians(camera.fieldOfView * 0.5f)) * 1.15f;
    cameraObject.transform().setPosition({0.0f, 0.0f, -distance});

    auto bodyMaterial =
        std::make_shared<engine::Material>("die_border", glm::vec4(0.55f, 0.58f, 0.62f, 1.0f));
    // One material per letter, shared by all the faces that show it, so the number of materials
    // stays the same however large the field is.
    std::shared_ptr<engine::Material> letters[26];
    for (int k = 0; k < 26; ++k) {
        letters[k] =
            std::make_shared<engine::Material>(std::string("mat_") + static_cast<char>('A' + k));
        letters[k]->texture = letterTexture(app, static_cast<char>('A' + k));
    }

    engine::GameObject& field = world.create("Field");
    // Half the distance between the first and last die, which centres the grid. For n = 3 it is
    // 1.3: columns stand at -1.3, 0 and 1.3, and row 0 is the top one, at y = 1.3.
    const float origin = (static_cast<float>(n) - 1.0f) * 0.5f * kSpacing;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            engine::GameObject& die = world.create(fmt::format("c{}_{}", i, j), &field.transform());
            die.transform().setLocalPosition({static_cast<float>(j) * kSpacing - origin,
                                              origin - static_cast<float>(i) * kSpacing, 0.0f});
            // The body has to be created before the faces and the light to be child 0.
            engine::GameObject& body = world.create("body", &die.transform());
            auto& bodyRenderer = body.addComponent<engine::MeshRenderer>();
            bodyRenderer.mesh = "die_body";
            bodyRenderer.setSharedMaterial(bodyMaterial);
            for (int f = 0; f < 6; ++f) {
                engine::GameObject& face =
                    world.create(fmt::format("f{}", f + 1), &die.transform());
                face.transform().setLocalPosition(kFaces[f].position);
                face.transform().setLocalEulerAngles(kFaces[f].euler);
                face.transform().setLocalScale(glm::vec3(0.86f));
                auto& r = face.addComponent<engine::MeshRenderer>();
                r.mesh = "quad";
                // Letters run on from face to face and from die to die. With n = 3, die c1_1
                // starts at 18 + 6 = 24, so its first face is Y, its second Z and its third wraps
                // round to A.
                r.setSharedMaterial(letters[(i * n * 6 + j * 6 + f) % 26]);
            }
            // Created after the body and six faces, which makes it child 7. It hangs in front of
            // face 1 and starts at zero intensity, so a die stays unlit until a test turns its
            // light up.
            engine::GameObject& lightObject = world.create("light", &die.transform());
            lightObject.transform().setLocalPosition({0.0f, 0.0f, -0.9f});
            auto& light = lightObject.addComponent<engine::Light>();
            light.intensity = 0.0f;
            light.range = 2.0f;
        }
    }
    return field;
}

// Takes the light by index without a check, so the die must come from buildField with its children
// in their original order.
engine::Light& dieLight(engine::GameObject& die) {
    return *die.transform().child(7).gameObject().getComponent<engine::Light>();
}

engine::GameObject& buildCanvas(engine::App& app, const glm::vec2& reference) {
    engine::GameObject& o = app.world().create("Canvas");
    rectOf(o);
    auto& canvas = o.addComponent<engine::Canvas>();
    canvas.referenceResolution = reference;
    return o;
}

engine::GameObject& addElement(engine::App& app, engine::GameObject& parent,
                               const std::string& name, const glm::vec2& centre,
                               const glm::vec2& size) {
    engine::GameObject& o = app.world().create(name, &parent.transform());
    engine::RectTransform& rt = rectOf(o);
    // With both anchors at the parent's lower left and the pivot in the middle, the position is
    // the element's centre and the delta its full size: centre {140, 400} and size {200, 60} cover
    // x 40 to 240 and y 370 to 430.
    rt.anchorMin = rt.anchorMax = glm::vec2(0.0f);
    rt.pivot = glm::vec2(0.5f);
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    return o;
}

engine::GameObject& addText(engine::App& app, engine::GameObject& parent, const std::string& name,
                            const std::string& text, const glm::vec2& centre, const glm::vec2& size,
                            int fontSize) {
    engine::GameObject& o = addElement(app, parent, name, centre, size);
    auto& t = o.addComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = glm::vec4(1.0f);
    t.alignment = engine::TextAnchor::MiddleCenter;
    return o;
}

engine::GameObject& addImage(engine::App& app, engine::GameObject& parent, const std::string& name,
                             const glm::vec4& color, const glm::vec2& centre,
                             const glm::vec2& size) {
    engine::GameObject& o = addElement(app, parent, name, centre, size);
    o.addComponent<engine::Image>().color = color;
    return o;
}

engine::GameObject& addSlider(engine::App& app, engine::GameObject& parent, const std::string& name,
                              float value, const glm::vec2& centre, const glm::vec2& size) {
    // A dark track, a blue fill and a white handle that the slider moves by anchors.
    engine::GameObject& o = addImage(app, parent, name, {0.25f, 0.25f, 0.28f, 1.0f}, centre, size);
    engine::GameObject& fill = app.world().create("Fill", &o.transform());
    engine::RectTransform& fillRect = rectOf(fill);
    // The anchors span the whole track and the zero delta adds nothing, so the fill's extent
    // depends on its anchors alone.
    fillRect.anchorMin = glm::vec2(0.0f);
    fillRect.anchorMax = glm::vec2(1.0f);
    fillRect.sizeDelta = glm::vec2(0.0f);
    fill.addComponent<engine::Image>().color = {0.2f, 0.6f, 1.0f, 1.0f};
    engine::GameObject& handle = app.world().create("Handle", &o.transform());
    engine::RectTransform& handleRect = rectOf(handle);
    // A square as high as the track, anchored at the track's middle height.
    handleRect.anchorMin = handleRect.anchorMax = glm::vec2(0.0f, 0.5f);
    handleRect.sizeDelta = {size.y, size.y};
    handle.addComponent<engine::Image>().color = {0.95f, 0.95f, 0.95f, 1.0f};
    auto& slider = o.addComponent<engine::Slider>();
    // The paths are the names of the two children made above, relative to the slider's object;
    // renaming a child means changing its path too. The value goes in once both are set.
    slider.fillRectPath = "Fill";
    slider.handleRectPath = "Handle";
    slider.setValueWithoutNotify(value);
    return o;
}

// Root canvases are laid out in a first pass of their own, because the elements' rectangles build
// on the canvas; the second pass then skips objects that carry a canvas.
void layoutUi(engine::App& app) {
    for (engine::GameObject* o : app.world().all()) {
        if (auto* canvas = o->getComponent<engine::Canvas>();
            canvas != nullptr && canvas->isRoot()) {
            canvas->applyLayout();
        }
    }
    for (engine::GameObject* o : app.world().all()) {
        if (auto* rt = o->getComponent<engine::RectTransform>();
            rt != nullptr && o->getComponent<engine::Canvas>() == nullptr) {
            rt->applyLayout();
        }
    }
}

} // namespace render_fixture
