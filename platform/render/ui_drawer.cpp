/*
 * Turns the UI system's draw list into quads in a UiBatch. draw() first lets fitGroups() find the
 * smallest best-fit size of each named group of texts, then walks the items in list order, setting
 * the clip and passing images to drawImage() and texts to drawText(). The caret, open dropdown
 * lists and the focus outline come last, so they lie on top. Texts go through cacheOf(), which
 * numbers the versions of their runs so that the painter can keep layouts between frames. The
 * batch needs its begin() before draw() and its flush() afterwards.
 */
#include "ui_drawer.h"

#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/resource_types.h"
#include "engine/transform.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "glyph_atlas.h"
#include "texture_cache.h"
#include "ui_batch.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

glm::vec2 alignmentOf(engine::TextAnchor a) {
    switch (a) {
    case engine::TextAnchor::UpperLeft:
        return {0.0f, 1.0f};
    case engine::TextAnchor::UpperCenter:
        return {0.5f, 1.0f};
    case engine::TextAnchor::UpperRight:
        return {1.0f, 1.0f};
    case engine::TextAnchor::MiddleLeft:
        return {0.0f, 0.5f};
    case engine::TextAnchor::MiddleCenter:
        return {0.5f, 0.5f};
    case engine::TextAnchor::MiddleRight:
        return {1.0f, 0.5f};
    case engine::TextAnchor::LowerLeft:
        return {0.0f, 0.0f};
    case engine::TextAnchor::LowerCenter:
        return {0.5f, 0.0f};
    case engine::TextAnchor::LowerRight:
        return {1.0f, 0.0f};
    }
    // A value that matches no case is placed at the upper left.
    return {0.0f, 1.0f};
}

glm::vec4 rectOf(const engine::UiRect& r) {
    return {r.min.x, r.min.y, r.size.x, r.size.y};
}

glm::vec2 toScreen(const glm::mat4& world, float x, float y) {
    return glm::vec2(world * glm::vec4(x, y, 0.0f, 1.0f));
}

/// Screens hide an element by turning it edge-on; that hides what it holds too, even a part
/// that is turned itself (90° more would show it mirrored). An element that turns on its own,
/// past edge-on, still shows its back.
bool underEdgeOn(const engine::Transform& element) {
    for (const engine::Transform* t = &element; t != nullptr; t = t->parent()) {
        // The z component of the turned facing direction is 1 when flat to the screen, 0 edge-on
        // and negative when the back shows. The tolerance takes in about 0.06° to either side of
        // edge-on.
        if (std::abs((t->rotation() * glm::vec3(0.0f, 0.0f, 1.0f)).z) < 1e-3f) {
            return true;
        }
    }
    return false;
}

/// The matrix an element is drawn with. Under an element that asks for a readable back (itself
/// or its nearest such ancestor) while that element's back faces the viewer, the drawing is
/// mirrored about that element's vertical centre line: turned past edge-on, it reads the right
/// way round and still narrows and widens with the turn.
glm::mat4 drawMatrix(const engine::RectTransform& element) {
    const glm::mat4 world = element.transform().localToWorldMatrix();
    for (const engine::Transform* t = &element.transform(); t != nullptr; t = t->parent()) {
        const auto* rect = t->gameObject().getComponent<engine::RectTransform>();
        // Ancestors without a rectangle or without the flag are passed over. The first one that
        // has it decides the result, whichever way it faces.
        if (rect == nullptr || !rect->readableBack) {
            continue;
        }
        if ((t->rotation() * glm::vec3(0.0f, 0.0f, 1.0f)).z >= 0.0f) {
            return world;
        }
        const glm::mat4 card = t->localToWorldMatrix();
        // The mirroring below needs the inverse of this matrix, which a zero determinant does not
        // have.
        if (std::abs(glm::determinant(card)) < 1e-12f) {
            return world; // scaled to nothing: there is nothing to turn round
        }
        const engine::UiRect r = rect->rect();
        glm::mat4 mirror(1.0f);
        mirror[0][0] = -1.0f;
        // Together with the −1 above this maps x to 2·min + width − x, in the flagged element's
        // own units. With min 10 and width 100, 10 becomes 110, 110 becomes 10, and the centre 60
        // stays put.
        mirror[3][0] = 2.0f * r.min.x + r.size.x;
        // Read from the right: place the point by `world`, take it back into the flagged element's
        // space, mirror it there, and place it again. Parts inside a turned card thus mirror about
        // the card's centre line and not their own.
        return card * mirror * glm::inverse(card) * world;
    }
    return world;
}

/// Whether the rectangle, placed by `world`, reaches into `area` (screen pixels). An image draws
/// inside its rectangle; a text may run beyond it and is clipped line by line instead.
bool overlaps(const glm::mat4& world, const glm::vec4& r, const engine::UiRect& area) {
    // Tests the box around the four placed corners. For a turned rectangle that box is larger than
    // the shape, so an image just outside may still be drawn, but one that reaches in is not
    // dropped.
    const glm::vec2 corners[] = {toScreen(world, r.x, r.y), toScreen(world, r.x, r.y + r.w),
                                 toScreen(world, r.x + r.z, r.y + r.w),
                                 toScreen(world, r.x + r.z, r.y)};
    glm::vec2 lo = corners[0];
    glm::vec2 hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    const glm::vec2 areaMax = area.max();
    return hi.x >= area.min.x && hi.y >= area.min.y && lo.x <= areaMax.x && lo.y <= areaMax.y;
}

} // namespace

UiDrawer::UiDrawer(engine::App& app, UiBatch& batch, TextPainter& text, GlyphAtlas& glyphs,
                   TextureCache& textures)
    : app_(app), batch_(batch), text_(text), glyphs_(glyphs), textures_(textures) {}

void UiDrawer::draw(const glm::ivec2& size) {
    engine::UiSystem& ui = app_.ui();
    const std::vector<engine::UiDrawItem> items = ui.drawList();
    const engine::UiRect screen{{0.0f, 0.0f}, glm::vec2(size)};
    // Has to finish before the first text is drawn: a text early in the list may have to shrink to
    // a size set by a later member of its group.
    fitGroups(items);
    for (const engine::UiDrawItem& item : items) {
        // An edge-on element, or one below an edge-on ancestor, is left out here before any layout
        // is done for it.
        if (item.graphic == nullptr || item.rect == nullptr ||
            underEdgeOn(item.rect->transform())) {
            continue;
        }
        if (item.clip) {
            batch_.setClip(
                {item.clip->min.x, item.clip->min.y, item.clip->size.x, item.clip->size.y});
        } else {
            // Without this the clip of the item before would still apply.
            batch_.clearClip();
        }
        // What can show of it: the screen, or the part of its scroll view's viewport on it.
        const engine::UiRect shown = item.clip ? item.clip->intersect(screen) : screen;
        const glm::vec4 rect = rectOf(item.rect->rect());
        const glm::mat4 world = drawMatrix(*item.rect);
        engine::Component& component = item.graphic->graphicComponent();
        // A graphic that is neither an image nor a text draws nothing here.
        if (auto* image = dynamic_cast<engine::Image*>(&component)) {
            if (overlaps(world, rect, shown)) {
                drawImage(*image, rect, world);
            }
        } else if (auto* text = dynamic_cast<engine::Text*>(&component)) {
            drawText(*text, rect, world, rectOf(shown));
        }
    }
    // What follows is drawn over the whole screen, so an open list may reach beyond the scroll
    // view that clipped the last item.
    batch_.clearClip();
    if (engine::InputField* field = ui.focused()) {
        drawCaret(*field);
    }
    for (engine::Dropdown* dropdown : ui.openDropdowns()) {
        drawList(*dropdown);
    }
    if (const auto r = ui.keyFocus().outline()) {
        drawFocusOutline(*r);
    }
    // Done after drawing, when no reference from cacheOf() is in use any more. The cost is one new
    // layout for each text on the next frame it is drawn.
    if (textCache_.size() > 4096) {
        textCache_.clear(); // texts come and go with screens; start again now and then
    }
}

void UiDrawer::quad(const glm::mat4& world, const glm::vec4& r, const glm::vec2& uv0,
                    const glm::vec2& uv1, const glm::vec4& color, unsigned texture) {
    // Corners go lower left, upper left, upper right, lower right, the order UiBatch maps uv0 and
    // uv1 to.
    batch_.quad({toScreen(world, r.x, r.y), toScreen(world, r.x, r.y + r.w),
                 toScreen(world, r.x + r.z, r.y + r.w), toScreen(world, r.x + r.z, r.y)},
                uv0, uv1, color, texture);
}

// --- Images -----------------------------------------------------------------

void UiDrawer::drawImage(engine::Image& image, const glm::vec4& rect, const glm::mat4& world) {
    const glm::vec4 color = image.drawColor();
    GLuint texture = textures_.white();
    glm::vec2 uv0(0.0f);
    glm::vec2 uv1(1.0f);
    glm::vec4 r = rect;
    // Without a sprite, or with a sprite that has no texture, the image becomes a plain rectangle
    // of its draw colour on the white texture.
    if (const engine::Sprite* sprite = image.sprite.get(); sprite != nullptr && sprite->texture) {
        const engine::Texture& t = *sprite->texture;
        texture = textures_.get(sprite->texture);
        glm::vec4 sr = sprite->rect;
        // An empty sprite rectangle means the whole texture.
        if (sr.z <= 0.0f || sr.w <= 0.0f) {
            sr = {0.0f, 0.0f, static_cast<float>(t.width), static_cast<float>(t.height)};
        }
        // At least 1 each way, so an empty texture does not divide by zero.
        const glm::vec2 size(std::max(t.width, 1), std::max(t.height, 1));
        uv0 = glm::vec2(sr.x, sr.y) / size;
        uv1 = glm::vec2(sr.x + sr.z, sr.y + sr.w) / size;
        // Shrinks the rectangle about its centre to the sprite's proportions. A square sprite in
        // 200×100 has aspect 1 against 2, so the width becomes 100 and x moves right by 50; a
        // rectangle that is too tall loses height in the same way.
        if (image.preserveAspect && r.z > 0.0f && r.w > 0.0f) {
            const float aspect = sr.z / sr.w;
            if (r.z / r.w > aspect) {
                const float w = r.w * aspect;
                r.x += (r.z - w) * 0.5f;
                r.z = w;
            } else {
                const float h = r.z / aspect;
                r.y += (r.w - h) * 0.5f;
                r.w = h;
            }
        }
    }
    // A full fill is the plain quad too, which spares the cutting below.
    if (image.type != engine::ImageType::Filled || image.fillAmount() >= 1.0f) {
        quad(world, r, uv0, uv1, color, texture);
        return;
    }
    const float f = image.fillAmount();
    if (f <= 0.0f) {
        return;
    }
    if (image.fillMethod == engine::FillMethod::Horizontal) {
        const bool fromRight = image.fillOrigin == 1;
        const float cut = r.z * f;
        // The texture is cut at the same fraction as the rectangle, so the sprite is uncovered and
        // not squeezed. A quarter fill from the right on a width of 200 draws the last 50 units
        // with u from 0.75 to 1.
        const float u = uv0.x + (uv1.x - uv0.x) * (fromRight ? 1.0f - f : f);
        if (fromRight) {
            quad(world, {r.x + r.z - cut, r.y, cut, r.w}, {u, uv0.y}, uv1, color, texture);
        } else {
            quad(world, {r.x, r.y, cut, r.w}, uv0, {u, uv1.y}, color, texture);
        }
        return;
    }
    if (image.fillMethod == engine::FillMethod::Vertical) {
        const bool fromTop = image.fillOrigin == 1;
        const float cut = r.w * f;
        // The same cut along the height: a quarter fill from the top shows v from 0.75 to 1 of a
        // whole texture.
        const float v = uv0.y + (uv1.y - uv0.y) * (fromTop ? 1.0f - f : f);
        if (fromTop) {
            quad(world, {r.x, r.y + r.w - cut, r.z, cut}, {uv0.x, v}, uv1, color, texture);
        } else {
            quad(world, {r.x, r.y, r.z, cut}, uv0, {uv1.x, v}, color, texture);
        }
        return;
    }
    // Radial: a fan of thin triangles from the centre, swept from the origin side.
    constexpr int kSlices = 48;
    const glm::vec2 centre(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    // Angles turn clockwise from "down"; the origins bottom, right, top, left
    // lie at 0, 270, 180 and 90 degrees of that.
    const float start = static_cast<float>((4 - image.fillOrigin % 4) % 4) * 1.5707963f;
    // A quarter fill sweeps 90°, positive for clockwise. From the bottom origin it therefore runs
    // from the bottom towards the left side.
    const float sweep = f * 6.2831853f * (image.fillClockwise ? 1.0f : -1.0f);
    auto edgePoint = [&](float angle) {
        // Direction measured from "down", turning clockwise on the screen.
        const glm::vec2 d(-std::sin(angle), -std::cos(angle));
        // Distance along d to the left or right side; the line below does the same for top and
        // bottom. The nearer one is where the ray leaves the rectangle. In 100×60 at 45° these are
        // about 70.7 and 42.4, so the point lies 30 left of and 30 below the centre. The huge
        // value stands for a ray parallel to those sides.
        const float tx = std::abs(d.x) > 1e-6f ? (r.z * 0.5f) / std::abs(d.x) : 1e9f;
        const float ty = std::abs(d.y) > 1e-6f ? (r.w * 0.5f) / std::abs(d.y) : 1e9f;
        return centre + d * std::min(tx, ty);
    };
    // A slice spans at most 7.5°, a 48th of a turn: a quarter fill takes 12 slices, a fill of 0.26
    // takes 13. The minimum of one keeps the divisions below valid.
    const int slices = std::max(1, static_cast<int>(std::ceil(kSlices * f)));
    for (int i = 0; i < slices; ++i) {
        const glm::vec2 a =
            edgePoint(start + sweep * static_cast<float>(i) / static_cast<float>(slices));
        const glm::vec2 b =
            edgePoint(start + sweep * static_cast<float>(i + 1) / static_cast<float>(slices));
        // A triangle is a quad with two corners in one place; the sprite is cut, not stretched.
        auto uvAt = [&](const glm::vec2& p) {
            // Texture coordinates follow from the point's place in the rectangle, which makes
            // neighbouring slices meet without a seam.
            return uv0 + (uv1 - uv0) * glm::vec2((p.x - r.x) / std::max(r.z, 1e-6f),
                                                 (p.y - r.y) / std::max(r.w, 1e-6f));
        };
        const glm::vec2 sc = toScreen(world, centre.x, centre.y);
        const glm::vec2 sa = toScreen(world, a.x, a.y);
        const glm::vec2 sb = toScreen(world, b.x, b.y);
        // The batch splits a quad into corners 0, 1, 2 and 0, 2, 3; repeating the last corner
        // leaves the second triangle empty.
        batch_.quad({sc, sa, sb, sb}, {uvAt(centre), uvAt(a), uvAt(b), uvAt(b)}, color, texture);
    }
}

// --- Texts ------------------------------------------------------------------

int UiDrawer::faceOf(engine::Text& text) {
    // A text without a font, with a font that names no file, or with a file the atlas answers with
    // a negative face uses the fallback face.
    if (auto font = text.font(); font && !font->file.empty()) {
        if (const int face = glyphs_.face(font->file); face >= 0) {
            return face;
        }
    }
    return glyphs_.fallbackFace();
}

UiDrawer::TextCache& UiDrawer::cacheOf(engine::Text& text) {
    const glm::vec4 color = text.drawColor();
    // Creates the entry on first use. The reference is good until draw() clears the cache at the
    // end of the frame.
    TextCache& cache = textCache_[&text];
    // The colour is compared as well as the text's stamp because it is written into the runs
    // below; a change of colour alone must rebuild them.
    if (cache.version == TextLayout::kUnversioned || cache.stamp != text.text.stamp() ||
        cache.color != color) {
        cache.stamp = text.text.stamp();
        cache.color = color;
        cache.runs.clear();
        for (engine::TextRun& run : text.runs()) {
            // A run's own colour wins over the text's, but its alpha is still scaled by the tint,
            // so coloured words fade along with the rest.
            glm::vec4 c = run.color.value_or(color);
            c.a *= text.tint.a;
            cache.runs.push_back({std::move(run.text), c, run.bold});
        }
        // One counter serves all texts, so a rebuilt set of runs gets a number no other set was
        // given, and the painter sees that the kept layout is out of date.
        cache.version = ++lastVersion_;
    }
    return cache;
}

TextStyle UiDrawer::styleOf(engine::Text& text, float pixelsPerUnit) {
    TextStyle style;
    // TextStyle wants the pitch in screen pixels, while the font sizes below stay in local units;
    // only this value is scaled. A pitch of 20 at 1.5 pixels per unit becomes 30, and 0 stays 0,
    // which leaves the spacing to the font.
    style.linePitch = text.linePitch * pixelsPerUnit;
    style.face = faceOf(text);
    const engine::TextSizing sizing = text.sizing();
    style.fontSize = sizing.fontSize;
    style.bestFit = sizing.bestFit;
    style.minSize = sizing.minSize;
    style.maxSize = sizing.maxSize;
    style.keepLinesOf = sizing.keepLinesOf;
    style.align = alignmentOf(text.alignment);
    style.ellipsis = text.overflow == engine::TextOverflow::Ellipsis;
    if (text.haloDarkInk) {
        // Pure blue and the colour-blind palette's blue fall below this; red and magenta,
        // which read on a dark panel by themselves, do not.
        style.haloBelowLuminance = 0.18f;
    }
    return style;
}

// Records the smallest fitted size per group name, from scratch each frame. Members that fit at
// 18, 14 and 16 are all drawn at 14. The sizes are in local units, so members under different
// scales still cover different numbers of pixels.
void UiDrawer::fitGroups(const std::vector<engine::UiDrawItem>& items) {
    groupSize_.clear();
    for (const engine::UiDrawItem& item : items) {
        auto* text = item.graphic != nullptr && item.rect != nullptr
                         ? dynamic_cast<engine::Text*>(&item.graphic->graphicComponent())
                         : nullptr;
        // Empty texts and those hidden edge-on have no say, so they cannot shrink the members that
        // show.
        if (text == nullptr || text->fitGroup.empty() || text->text.empty() ||
            underEdgeOn(item.rect->transform())) {
            continue;
        }
        // Measured on the matrix draw() gives drawText(), so both work at the same scale.
        const float pixelsPerUnit = glm::length(glm::vec3(drawMatrix(*item.rect)[0]));
        const TextStyle style = styleOf(*text, pixelsPerUnit);
        if (!style.bestFit) {
            continue;
        }
        TextCache& cache = cacheOf(*text);
        const float fit = text_.drawnSize(cache.layout, cache.version, cache.runs, style,
                                          rectOf(item.rect->rect()), pixelsPerUnit);
        // emplace leaves an existing entry alone and reports it, in which case the smaller of the
        // two sizes is kept.
        const auto [at, added] = groupSize_.emplace(text->fitGroup, fit);
        if (!added) {
            at->second = std::min(at->second, fit);
        }
    }
}

void UiDrawer::drawText(engine::Text& text, const glm::vec4& rect, const glm::mat4& world,
                        const glm::vec4& visible) {
    if (text.text.empty()) {
        return;
    }
    // Pixels per local unit along the element's own x axis: rotation leaves its length alone.
    const float pixelsPerUnit = glm::length(glm::vec3(world[0]));
    TextCache& cache = cacheOf(text);
    TextStyle style = styleOf(text, pixelsPerUnit);
    // Texts without a group find nothing here, as fitGroups() skips empty names, and keep their
    // own best fit. For a member, best fit is switched off and the shared size put in its place;
    // otherwise the painter would choose a size for this text alone.
    if (const auto group = groupSize_.find(text.fitGroup);
        style.bestFit && group != groupSize_.end()) {
        style.bestFit = false;
        style.fontSize = group->second;
    }
    text_.draw(cache.layout, cache.version, cache.runs, style, rect, world, pixelsPerUnit, visible);
}

// --- The caret, open lists and the keyboard's focus -------------------------

void UiDrawer::drawFocusOutline(const engine::UiRect& r) {
    // A white band between two dark edges reads on light and dark panels alike.
    constexpr float kDark = 2.0f;
    // The dark frame is drawn first, 7 pixels wide from 5 outside the rectangle to 2 inside it.
    // The white one covers the 3 pixels just outside the edge, leaving 2 dark pixels on either
    // side of it.
    constexpr float kLight = 3.0f;
    // The rectangle is already in screen pixels, so nothing is left to transform.
    const glm::mat4 screen(1.0f);
    const GLuint white = textures_.white();
    auto frame = [&](float inset, float width, const glm::vec4& color) {
        const glm::vec4 o{r.min.x + inset, r.min.y + inset, r.size.x - 2.0f * inset,
                          r.size.y - 2.0f * inset};
        quad(screen, {o.x, o.y, o.z, width}, {0, 0}, {1, 1}, color, white);
        quad(screen, {o.x, o.y + o.w - width, o.z, width}, {0, 0}, {1, 1}, color, white);
        // The side bars leave out the height of the top and bottom bars. The dark colour is
        // translucent, and corners covered twice would come out darker.
        quad(screen, {o.x, o.y + width, width, o.w - 2.0f * width}, {0, 0}, {1, 1}, color, white);
        quad(screen, {o.x + o.z - width, o.y + width, width, o.w - 2.0f * width}, {0, 0}, {1, 1},
             color, white);
    };
    const glm::vec4 dark{0.05f, 0.05f, 0.1f, 0.9f};
    frame(-kDark - kLight, 2.0f * kDark + kLight, dark);
    frame(-kLight, kLight, {1.0f, 1.0f, 1.0f, 1.0f});
}

void UiDrawer::drawCaret(engine::InputField& field) {
    // Half a second on, half a second off, on real time.
    if (std::fmod(app_.clock().realtimeSinceStartup(), 1.0) >= 0.5) {
        return;
    }
    // The caret stands in the text the path names; an empty path means the field's own object.
    engine::Transform* shown = field.textComponentPath.empty()
                                   ? &field.transform()
                                   : field.transform().find(field.textComponentPath);
    engine::Text* text =
        shown != nullptr ? shown->gameObject().getComponent<engine::Text>() : nullptr;
    auto* rt =
        shown != nullptr ? shown->gameObject().getComponent<engine::RectTransform>() : nullptr;
    // Without a text and a rectangle to measure, or with the text's object inactive, there is no
    // place for a caret.
    if (text == nullptr || rt == nullptr || !shown->gameObject().activeInHierarchy()) {
        return;
    }
    const glm::mat4 world = rt->transform().localToWorldMatrix();
    const float pixelsPerUnit = glm::length(glm::vec3(world[0]));
    const glm::vec4 rect = rectOf(rt->rect());
    // The caret counts characters of what the player sees.
    scratch_.assign(1, GlyphRun{text->visibleText(), glm::vec4(1.0f), false});
    // For an empty text the single run made above stands in, so the painter still has a run to
    // place the caret by.
    const glm::vec3 at =
        text_.caret(text->text.empty() ? scratch_ : runsOf(*text), styleOf(*text, pixelsPerUnit),
                    rect, pixelsPerUnit, field.caretPosition());
    // Two screen pixels wide, but no less than one local unit. At 0.5 pixels per unit that is 4
    // units, or 2 pixels; at 4 it is 1 unit, or 4 pixels. The inner limit guards the division when
    // the element is scaled to nothing.
    const float width = std::max(1.0f, 2.0f / std::max(pixelsPerUnit, 1e-3f));
    quad(world, {at.x, at.y, width, at.z - at.y}, {0, 0}, {1, 1}, text->drawColor(),
         textures_.white());
}

void UiDrawer::drawList(engine::Dropdown& dropdown) {
    auto* rt = dropdown.gameObject().getComponent<engine::RectTransform>();
    if (rt == nullptr) {
        return;
    }
    const glm::mat4 world = rt->transform().localToWorldMatrix();
    const float pixelsPerUnit = glm::length(glm::vec3(world[0]));
    engine::Text* caption = nullptr;
    // The caption is optional: an empty path, a path that leads nowhere or an object without a
    // text leaves it null, and the defaults below apply.
    if (!dropdown.captionTextPath.empty()) {
        if (engine::Transform* t = dropdown.transform().find(dropdown.captionTextPath)) {
            caption = t->gameObject().getComponent<engine::Text>();
        }
    }
    // Rows borrow the caption's face, size and other text settings, so the open list matches the
    // closed control.
    TextStyle style = caption != nullptr ? styleOf(*caption, pixelsPerUnit) : TextStyle{};
    if (caption == nullptr) {
        style.face = glyphs_.fallbackFace();
        style.fontSize = 14.0f;
    }
    // Set after the caption's style is copied, replacing its alignment: rows are left-aligned,
    // centred in height and kept to unwrapped lines.
    style.align = {0.0f, 0.5f};
    style.wrap = false;
    const glm::vec4 ink = caption != nullptr ? caption->color : glm::vec4(0.2f, 0.2f, 0.2f, 1.0f);
    const GLuint white = textures_.white();
    for (int i = 0; i < static_cast<int>(dropdown.options().size()); ++i) {
        const glm::vec4 row = rectOf(dropdown.itemRect(i));
        const bool chosen = i == dropdown.value();
        // Background, separator and label are added row by row; the batch keeps that order, so a
        // label lies over its own background.
        quad(world, row, {0, 0}, {1, 1},
             chosen ? glm::vec4(0.82f, 0.88f, 1.0f, 1.0f) : glm::vec4(1.0f), white);
        // A separator along the lower edge, one unit high or the whole row when that is thinner.
        quad(world, {row.x, row.y, row.z, std::min(1.0f, row.w)}, {0, 0}, {1, 1},
             {0.8f, 0.8f, 0.8f, 1.0f}, white);
        scratch_.assign(1, GlyphRun{dropdown.options()[static_cast<size_t>(i)], ink, false});
        // A quarter of the row's height is left free at both ends: a row 200 wide and 20 high
        // gives the label 190 units, starting 5 in.
        const float pad = row.w * 0.25f;
        // This overload keeps no layout, so the labels are laid out anew each frame the list is
        // open.
        text_.draw(scratch_, style, {row.x + pad, row.y, row.z - 2.0f * pad, row.w}, world,
                   pixelsPerUnit);
    }
}

} // namespace render
