// The match screen's arrangement for the window's shape. The screen file is laid out for a
// wide window: field on the left, small map and side panel on the right. In a tall window
// the small map and the side panel share a band under the top bar and the field takes the
// whole width below it; the button panel "GPP" then hangs from the lower right corner.
//
// The canvas keeps the advert banner's strip free (engine::Canvas::keepBannerFree): every
// fraction here is of the band beside the strip, and the cameras' viewports are placed in
// that band (intoBand) as the canvas places its panels, so views and panels stay together.
//
// Whatever the shape, each camera keeps the framing it has in the wide layout: its field of
// view spans the narrower side of its viewport (see fieldOfViewToFit), so a square field
// that fits the wide view fits a tall one too, without moving the cameras' home positions.
//
// The canvas follows the UI scale (engine::Canvas::followsUiScale). When it lays out compact
// (engine::compactCanvas; the canvas is compactWhenScaled, so that is 125 % and 150 % and a
// narrow window alone keeps the 100 % layout) the bars and panels take a larger share of the band
// and the field's view takes what they leave: a wide window puts the small map in a column on
// the left of the field so the side panel can fill the column under the top bar; a tall
// one narrows the map and deepens the band it shares with the side panel. The controls inside
// the panels take their compact arrangements from the screen file (TallLayout). At 100 % every
// value is the screen file's.
#pragma once

#include "engine/component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>

namespace engine {
class App;
class Camera;
class Canvas;
class RectTransform;
} // namespace engine

namespace lexidice {

enum class ScreenShape { Landscape, Portrait };

/// Portrait when the window is taller than wide; a square window keeps the wide layout.
ScreenShape screenShapeOf(glm::vec2 screen);

/// The main camera's viewport (x, y, width, height, normalised), with the button panel
/// shown or hidden. Landscape: (0, 0, 0.75, 0.88), lifted to y 0.09 under a shown panel.
/// `compact`: the arrangement of a canvas laid out compact under the UI scale.
glm::vec4 mainViewport(ScreenShape shape, bool panelShown, bool compact = false);
/// The small map's viewport; landscape returns `landscape` (the screen file's).
glm::vec4 mapViewport(ScreenShape shape, const glm::vec4& landscape, bool compact = false);

/// Anchors (min x, min y, max x, max y) of the top bar: (0, 0.88, 1, 1) but compact.
glm::vec4 topBarAnchors(bool compact);
/// Anchors (min x, min y, max x, max y) of the side panel; landscape returns `landscape`.
glm::vec4 sidePanelAnchors(ScreenShape shape, const glm::vec4& landscape, bool compact = false);
/// Anchor point of the button panel's pivot (its lower right corner).
glm::vec2 buttonPanelAnchor(ScreenShape shape, const glm::vec2& landscape, bool compact = false);
/// Anchors of the dialog "svpanel" (loading, pause, save, match end): inside the field's
/// view, clear of the side panel, the small map and the top bar.
glm::vec4 dialogAnchors(ScreenShape shape, bool compact = false);
/// Anchors of the word list after a match ("wl_panel"): where the side panel is (landscape)
/// or the band with the map and the side panel (portrait), so the field stays in sight.
glm::vec4 wordListAnchors(ScreenShape shape, bool compact = false);

/// The screen heights (bottom, top; 0 … 1) the match screen's layout takes: the whole
/// screen, less the banner's strip when `keepBannerFree`.
glm::vec2 layoutBand(const engine::App& app, bool keepBannerFree);
/// A viewport given as fractions of `band` (bottom, top), as fractions of the screen.
glm::vec4 intoBand(const glm::vec4& viewport, glm::vec2 band);
/// The main camera's viewport on the screen as it is now (shape, banner), panel shown or not;
/// from the screen's MatchLayout when there is one.
glm::vec4 mainViewportNow(engine::App& app, bool panelShown);

/// The one place where the window's shape changes a camera's projection: the vertical field
/// of view that makes `fov` (degrees) span the narrower side of a viewport of `aspect`
/// (width / height). A viewport at least as wide as high keeps `fov`; a taller one gets a
/// wider vertical angle so that its width spans `fov`.
float fieldOfViewToFit(float fov, float aspect);

/// On the match screen's canvas: applies the arrangement above when the window's shape
/// changes, and keeps both cameras' fields of view fitted to their viewports.
class MatchLayout : public engine::ComponentOf<MatchLayout> {
public:
    static constexpr const char* kTypeName = "MatchLayout";

    void start() override;
    void lateUpdate() override;

    /// The shape last applied; none before the first frame.
    std::optional<ScreenShape> applied() const { return applied_; }
    /// Whether the compact arrangement is in force.
    bool compact() const { return compact_; }
    /// The band of screen heights the canvas lays out in (see layoutBand).
    glm::vec2 band() const;

private:
    void apply(ScreenShape shape, bool compact);
    void fitButtonPanel();

    std::optional<ScreenShape> applied_;
    bool compact_ = false;
    engine::Canvas* canvas_ = nullptr;
    engine::RectTransform* topBar_ = nullptr;
    engine::Camera* mainCam_ = nullptr;
    engine::Camera* mapCam_ = nullptr;
    engine::RectTransform* sidePanel_ = nullptr;
    engine::RectTransform* buttonPanel_ = nullptr;
    engine::RectTransform* dialog_ = nullptr;
    engine::RectTransform* wordList_ = nullptr;
    bool keepBannerFree_ = false;
    // The wide layout as the screen file has it.
    float mainFov_ = 60.0f;
    float mapFov_ = 60.0f;
    glm::vec4 mapViewport_{0.75f, 0.55f, 0.25f, 0.33f};
    glm::vec4 sidePanelAnchors_{0.75f, 0.0f, 1.0f, 0.55f};
    glm::vec2 buttonPanelAnchor_{0.75f, 0.0f};
    glm::vec2 buttonPanelSize_{900.0f, 64.0f};
};

} // namespace lexidice
