// UiSystem:
// [SECTION] Layout: canvases and rectangles against the window
// [SECTION] Picking: what lies under a screen pixel
// [SECTION] Pointer: press, drag, release and click, hover, focus and keys
// [SECTION] Driver: direct control by object
#include "ui_system.h"

#include "button.h"
#include "canvas.h"
#include "dropdown.h"
#include "engine/app.h"
#include "event_trigger.h"
#include "graphic.h"
#include "input_field.h"
#include "rect_transform.h"
#include "scroll_rect.h"
#include "selectable.h"
#include "slider.h"
#include "toggle.h"
#include "ui_lookup.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>

namespace engine {

namespace {

/// Root canvases in tree order, active or not: a canvas's own tree holds any nested one.
void collectRootCanvases(GameObject& o, std::vector<Canvas*>& out) {
    // Destroyed objects stay linked in the tree until World::flushDestroyed() frees them, so tree
    // walks have to skip them themselves.
    if (o.destroyed()) {
        return;
    }
    if (Canvas* c = o.getComponent<Canvas>()) {
        out.push_back(c);
        return;
    }
    for (Transform* child : o.transform().children()) {
        collectRootCanvases(child->gameObject(), out);
    }
}

std::vector<Canvas*> allRootCanvases(World& world) {
    std::vector<Canvas*> out;
    for (GameObject* root : world.roots()) {
        collectRootCanvases(*root, out);
    }
    return out;
}

/// Parents before children; the root canvas itself is placed by Canvas::applyLayout.
void layoutTree(GameObject& o, bool isRootCanvas) {
    // The flag is true just for the object the walk starts from. A canvas nested further down is
    // therefore placed by its RectTransform like any other element.
    if (auto* r = o.getComponent<RectTransform>(); r != nullptr && !isRootCanvas) {
        r->applyLayout();
    }
    for (Transform* child : o.transform().children()) {
        if (!child->gameObject().destroyed()) {
            layoutTree(child->gameObject(), false);
        }
    }
}

/// Walks one canvas's visible tree in drawing order, collecting its graphics.
class DrawWalker {
public:
    DrawWalker(const Canvas& canvas, std::vector<UiDrawItem>& out) : canvas_(canvas), out_(out) {}

    // Adds an object's own graphics before its children's, so a later entry lies on top of an
    // earlier one; hit() relies on this by reading the list backwards. An inactive object ends the
    // walk for its whole subtree.
    void walk(GameObject& o, std::optional<UiRect> clip) {
        if (o.destroyed() || !o.activeInHierarchy()) {
            return;
        }
        // The viewport is noted before the check below and before the children are walked, so it
        // is recognised whether it is the scroll view's own object or one further down.
        if (auto* scroll = liveComponent<ScrollRect>(o)) {
            if (RectTransform* v = scroll->viewport()) {
                viewports_.insert(&v->gameObject());
            }
        }
        auto* rect = o.getComponent<RectTransform>();
        if (rect != nullptr && viewports_.contains(&o)) {
            const UiRect area = rect->screenRect();
            // Nested viewports narrow each other: a clip spanning x 0..100 and a viewport spanning
            // 60..200 leave 60..100, and two that do not meet leave a size of zero. The clip is
            // passed by value, so siblings outside the viewport keep the wider one.
            clip = clip ? clip->intersect(area) : area;
        }
        if (rect != nullptr) {
            for (Graphic* g : o.getComponents<Graphic>()) {
                if (live(&g->graphicComponent())) {
                    out_.push_back(UiDrawItem{g, rect, &canvas_, clip});
                }
            }
        }
        for (Transform* child : o.transform().children()) {
            walk(child->gameObject(), clip);
        }
    }

private:
    const Canvas& canvas_;
    std::vector<UiDrawItem>& out_;
    std::set<const GameObject*> viewports_;
};

bool isDragControl(const GameObject& o) {
    return liveComponent<Slider>(o) != nullptr || liveComponent<ScrollRect>(o) != nullptr;
}

// Climbs from `from`, which is tested itself, to the nearest object that passes. Returns null for
// a null start or when the root is passed without a match.
GameObject* upTo(GameObject* from, bool (*test)(const GameObject&)) {
    for (Transform* t = from == nullptr ? nullptr : &from->transform(); t != nullptr;
         t = t->parent()) {
        if (test(t->gameObject())) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

// Turns a stored weak reference into a pointer for immediate use. An object already marked
// destroyed counts as gone even while its memory still exists. The result owns nothing, so callers
// look it up again on each event instead of keeping it.
GameObject* alive(const WeakObject& weak) {
    auto o = weak.lock();
    return o && !o->destroyed() ? o.get() : nullptr;
}

} // namespace

// Tests whether a control is live, not whether it is interactable. A greyed-out button thus still
// takes the press, and the press does not pass on to a control above it in the tree.
bool isControl(const GameObject& o) {
    for (Selectable* s : o.getComponents<Selectable>()) {
        if (live(&s->selectableComponent())) {
            return true;
        }
    }
    return liveComponent<EventTrigger>(o) != nullptr;
}

// Compares by identity while climbing the parents, so an object is within itself.
bool isWithin(const GameObject& o, const GameObject& root) {
    for (const Transform* t = &o.transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &root) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Layout

void UiSystem::layout() {
    // Inactive trees too: code that shows an element later in the frame, or
    // reads its position, sees it where it belongs.
    for (Canvas* canvas : allRootCanvases(app_.world())) {
        canvas->applyLayout();
        layoutTree(canvas->gameObject(), true);
    }
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : allRootCanvases(app_.world())) {
        if (live(c)) {
            out.push_back(c);
        }
    }
    // The sort must be stable: canvases with the same sortingOrder keep their tree order. Orders
    // 1, 0, 0 come out as second, third, first.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

std::vector<UiDrawItem> UiSystem::drawList() const {
    std::vector<UiDrawItem> out;
    for (Canvas* canvas : canvases()) {
        // Each canvas gets a fresh walker and starts unclipped, so no viewport of one canvas cuts
        // another.
        DrawWalker(*canvas, out).walk(canvas->gameObject(), std::nullopt);
    }
    return out;
}

std::vector<Dropdown*> UiSystem::openDropdowns() const {
    return openDropdownsIn(drawList());
}

// Finds open dropdowns through the graphics on their own objects, so the result follows drawing
// order. An object with two graphics appears twice in the items, hence the search for duplicates.
std::vector<Dropdown*> UiSystem::openDropdownsIn(const std::vector<UiDrawItem>& items) {
    std::vector<Dropdown*> out;
    for (const UiDrawItem& item : items) {
        GameObject& o = item.graphic->graphicComponent().gameObject();
        auto* d = liveComponent<Dropdown>(o);
        if (d != nullptr && d->isOpen() && std::find(out.begin(), out.end(), d) == out.end()) {
            out.push_back(d);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Picking

UiSystem::Hit UiSystem::hit(const glm::vec2& screen) const {
    // One draw list serves both steps, so the lists and the graphics are judged in the same state.
    // The layout is taken as it stands; callers run layout() first.
    const auto items = drawList();
    const auto lists = openDropdownsIn(items);
    // Open lists are tried before any graphic, the last drawn first. Their rows are not checked
    // against a clip, so a row hanging out of a scroll view's viewport can still be chosen.
    for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
        Dropdown* d = *it;
        const auto* rect = d->gameObject().getComponent<RectTransform>();
        const auto local = rect == nullptr ? std::nullopt : rect->screenToLocal(screen);
        if (!local) {
            continue;
        }
        for (int i = 0; i < static_cast<int>(d->options().size()); ++i) {
            if (d->itemRect(i).contains(*local)) {
                return Hit{&d->gameObject(), d, i};
            }
        }
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // A graphic that does not take the pointer lets it through to whatever lies below. The
        // clip is compared in screen pixels, so the part of an element scrolled out of its
        // viewport cannot be hit.
        if (!it->graphic->raycastTarget || (it->clip && !it->clip->contains(screen))) {
            continue;
        }
        if (it->rect->containsScreenPoint(screen)) {
            return Hit{&it->graphic->graphicComponent().gameObject()};
        }
    }
    return {};
}

GameObject* UiSystem::hitTest(const glm::vec2& screen) {
    layout();
    return hit(screen).object;
}

bool UiSystem::isPointerOverUi() {
    return hitTest(app_.input().pointer()) != nullptr;
}

bool UiSystem::keysTakenThisFrame() const {
    // Comparing frame numbers means nothing has to be reset between frames: the answer turns false
    // by itself once the frame count moves on.
    return keysTakenFrame_ == app_.clock().frameCount();
}

bool UiSystem::isPointerOverControl() {
    GameObject* hit = hitTest(app_.input().pointer());
    // Stricter than isPointerOverUi(): a plain background image with no control above it in the
    // tree counts there, but not here.
    return hit != nullptr && pressTarget(hit) != nullptr;
}

std::optional<glm::vec2> UiSystem::screenPoint(GameObject& object) {
    const auto* rect = object.getComponent<RectTransform>();
    if (rect == nullptr) {
        return std::nullopt;
    }
    layout();
    return rect->screenCenter();
}

GameObject* UiSystem::pressTarget(GameObject* from) const {
    return upTo(from, isControl);
}
GameObject* UiSystem::dragTarget(GameObject* from) const {
    return upTo(from, isDragControl);
}

// ---------------------------------------------------------------------------------------
// [SECTION] Pointer

void UiSystem::processInput() {
    // Game code may have moved or turned elements since the last layout.
    layout();
    // focused() also gives null when the field was disabled or ended its own edit. The stale
    // reference is dropped here, before this frame's press and keys are handled.
    if (GameObject* f = alive(focused_); f == nullptr || focused() == nullptr) {
        focused_.reset();
    }
    const Input& in = app_.input();
    const glm::vec2 at = in.pointer();
    // This one hit serves the hover, the release and the press of the frame. Handlers that run in
    // between do not change what the pointer is taken to be on.
    const Hit h = hit(at);
    updateHover(h.object);
    if (pressing_ && in.releasedThisFrame() && in.held()) {
        pointerUp(h); // released and pressed again within the frame
    }
    // A press whose release falls in the same frame goes through pointerDown() here and
    // pointerUp() below, so a very short tap still clicks.
    if (in.pressedThisFrame()) {
        pointerDown(h, at);
    }
    if (pressing_) {
        // The way to where the pointer was let go counts too: a flick that moved it past the
        // threshold only in its last frame scrolls, it is no click.
        pointerHeld(at);
        if (!in.held()) {
            pointerUp(h);
        }
    }
    // Fields come before the keyboard focus: sendKeys() stamps the frame, so keysTakenThisFrame()
    // already answers correctly while handleActions() runs.
    sendKeys();
    keyFocus_.handleActions();
}

void UiSystem::updateHover(GameObject* over) {
    // Hover belongs to the control, not to the graphic. Moving from a button's label to its
    // background finds the same control and sends no events.
    GameObject* control = pressTarget(over);
    GameObject* before = alive(hovered_);
    if (control == before) {
        return;
    }
    if (before != nullptr) {
        // All selectables of the old control are told, live or not, so one that was disabled under
        // the pointer does not keep its hover state.
        for (Selectable* s : before->getComponents<Selectable>()) {
            s->setPointerInside(false);
        }
        if (auto* t = liveComponent<EventTrigger>(*before)) {
            t->fire(EventTriggerType::PointerExit);
        }
    }
    hovered_ = control == nullptr ? WeakObject() : control->weak();
    if (control != nullptr) {
        for (Selectable* s : control->getComponents<Selectable>()) {
            s->setPointerInside(true);
        }
        if (auto* t = liveComponent<EventTrigger>(*control)) {
            t->fire(EventTriggerType::PointerEnter);
        }
    }
}

void UiSystem::pointerDown(const Hit& h, const glm::vec2& at) {
    // Everything left over from an earlier press is cleared before any handler can run. The rest
    // of the function then records at most a list row, or a pressed control and a drag target.
    keyFocus_.release();
    pressing_ = true;
    clickEligible_ = true;
    dragging_ = false;
    pressAt_ = at;
    pressed_.reset();
    dragged_.reset();
    list_.reset();
    listItem_ = -1;
    // An open list closes on a press anywhere but on itself or its dropdown, and
    // that press goes no further.
    bool closedList = false;
    GameObject* target = pressTarget(h.object);
    for (Dropdown* d : openDropdowns()) {
        // A press on the dropdown's own control leaves its list open here; the dropdown's press()
        // deals with it when the click arrives.
        if (h.list != d && target != &d->gameObject()) {
            d->hide();
            closedList = true;
        }
    }
    if (h.list != nullptr) {
        setFocus(nullptr);
        // The row is only remembered. pointerUp() makes the choice if the release is on the same
        // row, and since pressed_ stays empty the dropdown itself gets no down, up or click.
        list_ = h.list->gameObject().weak();
        listItem_ = h.item;
        return;
    }
    if (closedList) {
        // The press still runs until the release, but with no control, drag target or row
        // recorded, pointerHeld() and pointerUp() have nothing to act on.
        clickEligible_ = false;
        return;
    }
    InputField* field = target == nullptr ? nullptr : liveComponent<InputField>(*target);
    // A press on anything but an interactable field passes null and so ends the running edit.
    setFocus(field != nullptr && field->isInteractable() ? field : nullptr);
    if (target != nullptr) {
        pressed_ = target->weak();
        down(*target);
    }
    // Looked up separately from the pressed control, because both can apply: a button inside a
    // scroll view is pressed while the scroll view waits for a drag. The nearest one wins, so a
    // slider inside a scroll view takes the drag.
    if (GameObject* drag = dragTarget(h.object)) {
        dragged_ = drag->weak();
        if (auto* s = liveComponent<Slider>(*drag); s != nullptr && s->isInteractable()) {
            // A slider jumps to the press and follows at once, without a threshold.
            dragging_ = true;
            if (const auto local = drag->getComponent<RectTransform>()->screenToLocal(at)) {
                s->dragTo(*local);
            }
        }
    }
}

void UiSystem::pointerHeld(const glm::vec2& at) {
    GameObject* drag = alive(dragged_);
    if (drag == nullptr) {
        return;
    }
    // A slider that is not interactable also stops here, so dragging on it does not scroll a view
    // around it.
    if (auto* s = liveComponent<Slider>(*drag)) {
        const auto* rect = drag->getComponent<RectTransform>();
        if (s->isInteractable() && rect != nullptr) {
            if (const auto local = rect->screenToLocal(at)) {
                s->dragTo(*local);
            }
        }
        return;
    }
    auto* scroll = liveComponent<ScrollRect>(*drag);
    if (scroll == nullptr) {
        return;
    }
    if (!dragging_) {
        // Measured from the press, not from the last frame, so slow movement adds up. A press at
        // (100, 100) becomes a drag at (106, 108), which is exactly 10 pixels away.
        if (glm::distance(at, pressAt_) < kDragThreshold) {
            return;
        }
        // The press turns into a scroll: the control under it is let go, unclicked.
        dragging_ = true;
        // The control gets its up event but no click, and forgetting it keeps pointerUp() from
        // sending a second one. A control on the scroll view's own object keeps its press.
        if (GameObject* p = alive(pressed_); p != nullptr && p != drag) {
            up(*p);
            pressed_.reset();
            clickEligible_ = false;
        }
        // The first step starts at the press point, so the distance covered below the threshold is
        // not lost. Later steps cover just the frame's own movement.
        scroll->drag(pressAt_, at);
        return;
    }
    scroll->drag(at - app_.input().pointerDelta(), at);
}

void UiSystem::pointerUp(const Hit& h) {
    pressing_ = false;
    if (GameObject* listObject = alive(list_)) {
        auto* d = liveComponent<Dropdown>(*listObject);
        // The release must be on the row that was pressed. Sliding to another row or off the list
        // chooses nothing and leaves the list open.
        if (d != nullptr && d->isOpen() && h.list == d && h.item == listItem_) {
            // Closed before the value is set, so whatever reacts to the change finds the list
            // already shut.
            d->hide();
            d->setValue(listItem_);
        }
    } else if (GameObject* target = alive(pressed_)) {
        up(*target);
        // Checked after up(), because a PointerUp handler may have switched the control off. The
        // release must also resolve to the control that was pressed, though it may be over a
        // different graphic of it.
        if (clickEligible_ && target->activeInHierarchy() && pressTarget(h.object) == target) {
            clickOn(*target);
        }
    }
    cancelPress();
}

void UiSystem::cancelPress() {
    pressing_ = false;
    clickEligible_ = false;
    dragging_ = false;
    pressed_.reset();
    dragged_.reset();
    list_.reset();
    listItem_ = -1;
}

void UiSystem::down(GameObject& target) {
    for (Selectable* s : target.getComponents<Selectable>()) {
        if (live(&s->selectableComponent())) {
            s->setPointerDown(true);
        }
    }
    if (auto* t = liveComponent<EventTrigger>(target)) {
        t->fire(EventTriggerType::PointerDown);
    }
}

void UiSystem::up(GameObject& target) {
    for (Selectable* s : target.getComponents<Selectable>()) {
        // Unlike down(), this also reaches selectables that are no longer live, so one disabled
        // during the press does not stay pressed.
        s->setPointerDown(false);
    }
    if (auto* t = liveComponent<EventTrigger>(target)) {
        t->fire(EventTriggerType::PointerUp);
    }
}

bool UiSystem::clickOn(GameObject& target) {
    bool reacted = false;
    if (auto* b = liveComponent<Button>(target)) {
        // press() stands left of || on purpose: the other way round, the first reaction would
        // short-circuit the rest, and a toggle or trigger on the same object would miss the click.
        reacted = b->press() || reacted;
    }
    if (auto* t = liveComponent<Toggle>(target)) {
        reacted = t->press() || reacted;
    }
    if (auto* d = liveComponent<Dropdown>(target)) {
        reacted = d->press() || reacted;
    }
    if (auto* e = liveComponent<EventTrigger>(target)) {
        reacted = e->fire(EventTriggerType::PointerClick) || reacted;
    }
    return reacted;
}

InputField* UiSystem::focused() const {
    GameObject* o = alive(focused_);
    InputField* f = o == nullptr ? nullptr : liveComponent<InputField>(*o);
    // The field's own state has the last word: once it has ended its edit, it no longer counts as
    // focused even though focused_ still refers to it.
    return f != nullptr && f->isFocused() ? f : nullptr;
}

void UiSystem::setFocus(InputField* field) {
    InputField* current = focused();
    if (current == field) {
        return;
    }
    // Cleared before deactivate(), so code running as the edit ends already sees no focused field.
    focused_.reset();
    if (current != nullptr) {
        current->deactivate();
    }
    if (field != nullptr) {
        focused_ = field->gameObject().weak();
        field->activate();
    }
}

void UiSystem::sendKeys() {
    InputField* f = focused();
    if (f == nullptr) {
        return;
    }
    const Input& in = app_.input();
    // Keys pressed while a field is being edited are the field's, even those that end the edit.
    keysTakenFrame_ = app_.clock().frameCount();
    // Text goes in before the keys: with "ab" and Enter arriving in one frame, the letters are in
    // the field when Enter ends the edit.
    f->typeText(in.text());
    // The frame's keys come as a set, without their order: the caret moves first,
    // then deletes act on where it is, then the edit ends.
    for (Key key : {Key::Home, Key::End, Key::Left, Key::Right, Key::Backspace, Key::Delete,
                    Key::Enter, Key::Escape}) {
        if (in.keyDown(key)) {
            f->pressKey(key);
            // Once a key has ended the edit, the frame's remaining keys are not sent. If Enter
            // ends it, an Escape from the same frame never reaches the field.
            if (!f->isFocused()) {
                focused_.reset();
                return;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// [SECTION] Driver

std::string UiSystem::checkReachable(GameObject& object) const {
    // Empty means reachable. Being covered by another element, scrolled out of a viewport or off
    // the screen is not tested, and an object without a RectTransform skips the facing and canvas
    // checks.
    if (object.destroyed()) {
        return fmt::format("'{}' is destroyed", object.name());
    }
    if (!object.activeInHierarchy()) {
        return fmt::format("'{}' is not active", object.name());
    }
    if (const auto* rect = object.getComponent<RectTransform>()) {
        if (!rect->facesViewer()) {
            return fmt::format("'{}' is turned away from the viewer", object.name());
        }
        // A disabled canvas component leaves its objects active in the hierarchy, so the active
        // check above does not notice it.
        if (const Canvas* c = rect->canvas(); c != nullptr && !live(&c->rootCanvas())) {
            return fmt::format("'{}' is on a canvas that is off", object.name());
        }
    }
    return {};
}

std::string UiSystem::click(GameObject& object) {
    if (auto why = checkReachable(object); !why.empty()) {
        return why;
    }
    if (!isControl(object)) {
        return fmt::format("'{}' has no button, toggle, dropdown or pointer-event trigger",
                           object.name());
    }
    // As a press and release on it would: another field's edit ends first.
    InputField* field = liveComponent<InputField>(object);
    setFocus(field != nullptr && field->isInteractable() ? field : nullptr);
    down(object);
    up(object);
    if (clickOn(object)) {
        return {};
    }
    // The reason is looked up only after nothing reacted; the down and up events have already been
    // sent by then.
    for (Selectable* s : object.getComponents<Selectable>()) {
        if (!s->isInteractable()) {
            return fmt::format("'{}' is not interactable", object.name());
        }
    }
    return fmt::format("'{}' does not react to clicks", object.name());
}

std::string UiSystem::setSlider(GameObject& object, double value) {
    if (auto why = checkReachable(object); !why.empty()) {
        return why;
    }
    auto* s = liveComponent<Slider>(object);
    if (s == nullptr) {
        return fmt::format("'{}' has no slider", object.name());
    }
    if (!s->isInteractable()) {
        return fmt::format("'{}' is not interactable", object.name());
    }
    s->setValue(static_cast<float>(value));
    return {};
}

std::string UiSystem::setDropdown(GameObject& object, int index) {
    if (auto why = checkReachable(object); !why.empty()) {
        return why;
    }
    auto* d = liveComponent<Dropdown>(object);
    if (d == nullptr) {
        return fmt::format("'{}' has no dropdown", object.name());
    }
    if (!d->isInteractable()) {
        return fmt::format("'{}' is not interactable", object.name());
    }
    // With three options, 0 to 2 are accepted. The check comes before hide(), so a refused index
    // leaves an open list as it was.
    if (index < 0 || index >= static_cast<int>(d->options().size())) {
        return fmt::format("'{}' has no option {} (it has {})", object.name(), index,
                           d->options().size());
    }
    d->hide();
    d->setValue(index);
    return {};
}

std::string UiSystem::typeInto(GameObject& object, const std::string& text) {
    if (auto why = checkReachable(object); !why.empty()) {
        return why;
    }
    auto* f = liveComponent<InputField>(object);
    if (f == nullptr) {
        return fmt::format("'{}' has no input field", object.name());
    }
    if (!f->isInteractable()) {
        return fmt::format("'{}' is not interactable", object.name());
    }
    if (f->readOnly) {
        return fmt::format("'{}' is read-only", object.name());
    }
    // Gaining and losing the focus around the change runs the same activate() and deactivate() as
    // a player's edit, after ending any edit in another field.
    setFocus(f);
    f->setText(text);
    setFocus(nullptr);
    return {};
}

} // namespace engine
