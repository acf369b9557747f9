// SPLoader: the saved-games panel "lg_panel" of the setup screen. It slides in from the
// right, lists the saved games of the data folder as a strip of pictures with captions in
// its container "Content", shows the chosen game's conditions and deletes games.
//
// The entries are the files listed when the panel opened, in name order; choosing and
// deleting act on those files, so a file that appears or goes meanwhile cannot shift an
// entry onto another game.
#include "engine/app.h"
#include "engine/game_object.h"
#include "engine/resource_types.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "match/state_file.h"
#include "setup/saved_games.h"
#include "setup/setup_rules.h"
#include "setup/sp_loader.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace lexidice {

namespace {

constexpr int kUiLayer = 5;
constexpr float kStep = 0.1f;
constexpr float kClosedAt = 1.2f;
constexpr glm::vec4 kEmptySlot{0.1f, 0.08f, 0.16f, 1.0f}; // a dark slot until a preview shows
// A caption's date fills its box's width, so side by side two boxes that touch read as one
// line; this much of the slot stays clear on either side (canvas units). At 100 % the date's
// size is the one the whole slot gave it.
constexpr float kCaptionInset = 2.0f;

/// Puts an entry's part into slot `i` (−1 is left of the first one, out of sight), over
/// the band y0..y1 of the container's height, `inset` in from the slot's sides.
void placeInSlot(engine::RectTransform& rt, int i, float y0, float y1, float inset = 0.0f) {
    rt.anchorMin = {0.0f, y0};
    rt.anchorMax = {0.0f, y1};
    rt.pivot = {0.5f, 0.5f};
    const float left = SPLoader::kEntryWidth * static_cast<float>(i);
    rt.setOffsetMin({left + inset, 0.0f});
    rt.setOffsetMax({left + SPLoader::kEntryWidth - inset, 0.0f});
}

void placeFrame(engine::GameObject* frame, int slot) {
    if (auto* rt = frame == nullptr ? nullptr : frame->getComponent<engine::RectTransform>()) {
        placeInSlot(*rt, slot, 0.01f, 1.0f);
    }
}

engine::GameObject* findBelow(engine::GameObject& root, std::string_view name) {
    for (engine::Transform* child : root.transform().children()) {
        engine::GameObject& c = child->gameObject();
        if (c.destroyed()) {
            continue;
        }
        if (c.name() == name) {
            return &c;
        }
        if (engine::GameObject* found = findBelow(c, name)) {
            return found;
        }
    }
    return nullptr;
}

engine::GameObject* live(const engine::WeakObject& weak) {
    auto o = weak.lock();
    return o == nullptr || o->destroyed() ? nullptr : o.get();
}

} // namespace

std::vector<std::filesystem::path> SPLoader::savedGames() const {
    std::vector<std::filesystem::path> out;
    for (const Entry& e : entries_) {
        out.push_back(e.file);
    }
    return out;
}

engine::GameObject* SPLoader::content() const {
    engine::GameObject* panel = object(lg_panel);
    return panel == nullptr ? nullptr : findBelow(*panel, "Content");
}

void SPLoader::showConditions(bool on) const {
    for (const engine::WeakObject* w : {&hint_mode, &dir_mode, &error_limitation, &time_limitation,
                                        &conditions_cap, &lense_im, &ingame_time, &found_cap}) {
        if (engine::GameObject* o = object(*w)) {
            o->setActive(on);
        }
    }
}

// ---- sliding the panel ----

void SPLoader::showLoadPan() {
    // A second slide while one runs would build the list twice.
    if (!panelMoving_) {
        startTask(moveLGPan());
    }
}

engine::Task SPLoader::moveLGPan() {
    auto anchors = [this]() { return component<engine::RectTransform>(lg_panel); };
    engine::RectTransform* rt = anchors();
    if (rt == nullptr) {
        co_return;
    }
    panelMoving_ = true;
    if (rt->anchorMin.x >= 1.0f) {
        while ((rt = anchors()) != nullptr && rt->anchorMin.x > 0.0f) {
            rt->anchorMin.x -= kStep;
            rt->anchorMax.x -= kStep;
            is_continue = true;
            co_await engine::NextFrame{};
        }
        if (rt != nullptr) {
            showList(true);
        }
    } else {
        while ((rt = anchors()) != nullptr && rt->anchorMin.x < kClosedAt) {
            rt->anchorMin.x += kStep;
            rt->anchorMax.x += kStep;
            is_continue = false;
            co_await engine::NextFrame{};
        }
        if (rt != nullptr) {
            showList(false);
        }
    }
    panelMoving_ = false;
}

// ---- building and removing the list ----

void SPLoader::showList(bool b) {
    if (!b) {
        clearList();
        return;
    }
    clearList();
    selection_save = -1;
    engine::GameObject* box = content();
    if (box == nullptr) {
        app().log().error("The saved-games panel has no Content");
        return;
    }
    engine::GameObject& frame = app().world().create("frame", &box->transform());
    frame.setLayer(kUiLayer);
    frame.addComponent<engine::RectTransform>();
    frame.addComponent<engine::Image>().color = {0.15f, 0.1f, 0.32f, 1.0f};
    frame_ = frame.weak();
    const std::vector<std::filesystem::path> files = listSavedGames(app().dataDir());
    showConditions(!files.empty());
    if (files.empty()) {
        selSave(-1);
        return;
    }
    entries_.reserve(files.size());
    for (const auto& file : files) {
        entries_.push_back({file, {}, {}, false});
    }
    sizeContent();
    placeFrame(&frame, 0);
    for (size_t i = 0; i < files.size(); ++i) {
        makeEntry(static_cast<int>(i), files[i]);
    }
    showVisiblePreviews();
    selSave(0);
}

void SPLoader::makeEntry(int i, const std::filesystem::path& file) {
    engine::World& world = app().world();
    engine::GameObject* box = content();
    Entry& entry = entries_[static_cast<size_t>(i)];
    engine::GameObject& im = world.create("im_" + std::to_string(i), &box->transform());
    im.setLayer(kUiLayer);
    im.addComponent<engine::RectTransform>();
    auto& picture = im.addComponent<engine::Image>();
    picture.preserveAspect = true;
    picture.color = kEmptySlot;
    im.addComponent<engine::Button>();
    engine::GameObject& sg = world.create("sg_" + std::to_string(i), &box->transform());
    sg.setLayer(kUiLayer);
    sg.addComponent<engine::RectTransform>();
    auto& caption = sg.addComponent<engine::Text>();
    caption.fontName = "Arial.ttf";
    caption.alignment = engine::TextAnchor::MiddleCenter;
    caption.bestFit = true;
    caption.maxSize = 36;
    caption.color = {0.92f, 0.9f, 0.96f, 1.0f}; // light on the panel's dark strip
    caption.text = savedGameCaption(file);
    entry.im = im.weak();
    entry.sg = sg.weak();
    bindEntry(entry, i);
}

std::pair<int, int> SPLoader::visibleEntries() const {
    const int n = static_cast<int>(entries_.size());
    engine::GameObject* box = content();
    auto* c = box == nullptr ? nullptr : box->getComponent<engine::RectTransform>();
    engine::RectTransform* view = c == nullptr ? nullptr : c->parentRect();
    if (view == nullptr) {
        return {0, 0};
    }
    // Entry i spans kEntryWidth × [i, i + 1] from the content's left edge, which the strip's
    // scrolling moves within the viewport.
    const float left = c->rect().min.x + c->layoutPosition().x;
    const engine::UiRect shown = view->rect();
    const auto first = static_cast<int>(std::floor((shown.min.x - left) / kEntryWidth));
    const auto last = static_cast<int>(std::ceil((shown.max().x - left) / kEntryWidth));
    return {std::clamp(first, 0, n), std::clamp(last, 0, n)};
}

void SPLoader::showVisiblePreviews() {
    const auto [first, last] = visibleEntries();
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        Entry& entry = entries_[static_cast<size_t>(i)];
        const bool inView = i >= first && i < last;
        if (inView && !entry.previewRead) {
            showPreview(entry);
        } else if (!inView && entry.previewRead) {
            dropPreview(entry);
        }
    }
}

// A decoded preview is a few hundred kilobytes: only the entries in view hold one.
void SPLoader::showPreview(Entry& entry) {
    entry.previewRead = true;
    auto* picture = component<engine::Image>(entry.im);
    if (picture == nullptr) {
        return;
    }
    const std::filesystem::path& file = entry.file;
    try {
        const GameState gs = readStateFile(file);
        const PreviewSize size =
            previewSizeFor(app().input().screenWidth(), app().input().screenHeight());
        if (!gs.preview) {
            return;
        }
        auto texture = previewTexture(*gs.preview, size, "preview/" + savedGameTitle(file));
        if (texture == nullptr) {
            app().log().warning(fmt::format("Warning: the preview of {} is not a {}x{} picture",
                                            file.filename().string(), size.width, size.height));
            return;
        }
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->texture = texture;
        sprite->rect = {0.0f, 0.0f, static_cast<float>(size.width),
                        static_cast<float>(size.height)};
        picture->sprite = sprite;
        picture->color = glm::vec4(1.0f);
    } catch (const std::exception& e) {
        app().log().warning(std::string("Warning: ") + e.what());
    }
}

void SPLoader::dropPreview(Entry& entry) {
    entry.previewRead = false;
    if (auto* picture = component<engine::Image>(entry.im)) {
        picture->sprite.reset();
        picture->color = kEmptySlot;
    }
}

/// Names entry i's objects, puts them into slot i and makes a click on the picture choose i.
void SPLoader::bindEntry(Entry& entry, int i) {
    if (engine::GameObject* im = live(entry.im)) {
        im->setName("im_" + std::to_string(i));
        if (auto* rt = im->getComponent<engine::RectTransform>()) {
            placeInSlot(*rt, i, 0.3f, 1.0f);
        }
        if (auto* button = im->getComponent<engine::Button>()) {
            button->onClick.removeAllListeners();
            button->onClick.addListener([this, i]() { selSave(i); });
        }
    }
    if (engine::GameObject* sg = live(entry.sg)) {
        sg->setName("sg_" + std::to_string(i));
        if (auto* rt = sg->getComponent<engine::RectTransform>()) {
            placeInSlot(*rt, i, 0.01f, 0.3f, kCaptionInset);
        }
    }
}

void SPLoader::sizeContent() const {
    engine::GameObject* box = content();
    auto* rt = box == nullptr ? nullptr : box->getComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rt == nullptr ? nullptr : rt->canvas();
    // The entries are placed in canvas units, so the window's width is taken in them too: in
    // pixels the strip would end short of its last entries wherever a unit is not a pixel (a
    // larger window, a larger text size) and after the window changes shape.
    const float width = canvas == nullptr ? 0.0f : canvas->rootCanvas().size().x;
    if (width > 0.0f) {
        rt->anchorMax.x = static_cast<float>(entries_.size()) * kEntryWidth / (0.89f * width);
    }
}

void SPLoader::clearList() {
    engine::World& world = app().world();
    for (const Entry& e : entries_) {
        for (const engine::WeakObject* w : {&e.sg, &e.im}) {
            if (engine::GameObject* o = live(*w)) {
                world.destroy(*o);
            }
        }
    }
    entries_.clear();
    if (engine::GameObject* f = live(frame_)) {
        world.destroy(*f);
    }
    frame_.reset();
}

// ---- choosing and deleting ----

void SPLoader::selSave(int n) {
    if (n < -1 || n >= static_cast<int>(entries_.size())) {
        app().log().warning(fmt::format("No saved game {} to choose", n));
        return;
    }
    if (n == -1) {
        placeFrame(live(frame_), -1);
        selection_save = -1;
        // Nothing is chosen, so starting must not resume an earlier choice.
        loaded_file.clear();
        return;
    }
    placeFrame(live(frame_), n);
    selection_save = n;
    const std::filesystem::path& file = entries_[static_cast<size_t>(n)].file;
    GameState gs;
    try {
        gs = readStateFile(file);
    } catch (const std::exception& e) {
        app().log().warning(
            fmt::format("{} could not be read: {} Warning: {}", file.string(), e.what(), e.what()));
        // The highlighted game cannot be resumed; starting must not resume another one, and
        // the conditions of the game chosen before are not this one's.
        loaded_file.clear();
        showConditions(false);
        if (engine::GameObject* caption = object(conditions_cap)) {
            caption->setActive(true);
        }
        // Said in the panel, where it stays while the game is chosen.
        setText(conditions_cap, kUnreadableSave);
        return;
    }
    loaded_file = file.string();
    showConditions(true);
    setSprite(hint_mode, gs.allow_hints ? hinton : hintoff);
    setSprite(dir_mode, gs.dir == 255 ? diagon : diagoff);
    setText(conditions_cap, fmt::format("SAVEGAME CONDITIONS SIZE: {}X{}", gs.sz, gs.sz));
    setText(ingame_time, playTimeCaption(gs.play_time));
    if (auto* t = component<engine::Toggle>(error_limitation)) {
        t->setIsOnWithoutNotify(gs.errlim >= 0);
    }
    if (auto* t = component<engine::Toggle>(time_limitation)) {
        t->setIsOnWithoutNotify(gs.t_lim >= 0);
    }
    const auto seen =
        std::count_if(gs.lst.begin(), gs.lst.end(), [](const Path& p) { return p.isSeen; });
    setText(found_cap, fmt::format("{}/{}", seen, gs.lst.size()));
}

void SPLoader::delSave() {
    const int s = selection_save;
    const int n = static_cast<int>(entries_.size());
    if (s < 0 || s >= n) {
        return; // nothing chosen
    }
    const std::filesystem::path file = entries_[static_cast<size_t>(s)].file;
    std::error_code ec;
    const std::string leftOver = removeSavedGame(file, ec);
    if (ec) {
        // The entry stays: the game is still there.
        app().log().error(fmt::format("Cannot delete {}: {}", file.string(), ec.message()));
        return;
    }
    if (!leftOver.empty()) {
        app().log().warning(leftOver);
    }
    engine::World& world = app().world();
    for (const engine::WeakObject* w :
         {&entries_[static_cast<size_t>(s)].sg, &entries_[static_cast<size_t>(s)].im}) {
        if (engine::GameObject* o = live(*w)) {
            world.destroy(*o);
        }
    }
    showConditions(n > 1);
    entries_.erase(entries_.begin() + s);
    for (int b = s; b < n - 1; ++b) {
        bindEntry(entries_[static_cast<size_t>(b)], b);
    }
    selSave(entries_.empty() ? -1 : 0);
    sizeContent();
}

} // namespace lexidice
