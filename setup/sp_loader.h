// SPLoader: the single-player setup controller on the object "spmgr" (screen
// Scenes/spmenu). It outlives the change to the match screen, whose controller reads the
// chosen options from it (as MatchOptions) and treats the match as single player because the
// object exists.
// The same object runs the screen's saved-games panel (sp_loader_saves.cpp): while the
// panel is open `is_continue` is set and `loaded_file` names the chosen saved game.
#pragma once

#include "engine/async_load.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "match/match_options.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lexidice {

class SPLoader : public engine::ComponentOf<SPLoader, MatchOptions> {
public:
    static constexpr const char* kTypeName = "SPLoader";

    /// Sprites of "Sprites/GAMEL" for the hint and direction pictures.
    static constexpr int hinton = 14;
    static constexpr int hintoff = 9;
    static constexpr int diagon = 16;
    static constexpr int diagoff = 15;
    /// Width of one saved-games entry, canvas units.
    static constexpr float kEntryWidth = 256.0f;
    /// Told when the chosen saved game cannot be resumed.
    static constexpr const char* kUnreadableSave = "This saved game cannot be read.";

    SPLoader();
    SPLoader(const SPLoader&) = default;

    /// The running load of the match screen; null before StartSP.
    std::shared_ptr<engine::AsyncLoad> op;
    bool isLoading = false;
    /// The chosen saved-games entry, −1 for none.
    int selection_save = -1;

    /// Screen-file fields of the same names (a test screen can carry a ready setup).
    void load(const nlohmann::json& fields, engine::LoadContext& context) override;
    void awake() override;
    void update() override;

    // Operations bound to the setup screen's controls.
    void chgFSize();
    void chgDensity();
    void chgHint();
    void chgSlash();
    void chErrLim();
    void chTimLim();
    /// The word-set choice "wordset_dd": its entries follow wordSets().
    void chgWordSet();
    void onName();
    /// The "Board code" field "code_fld": reads the typed code and tells under it what board it
    /// lays, or why it is refused.
    void onBoardCode();
    void StartSP();
    void back2menu();

    // The saved-games panel (sp_loader_saves.cpp).
    void showLoadPan();
    /// true: lists the saved games in the panel and chooses the first; false: removes them.
    void showList(bool b);
    /// Chooses entry n and shows its conditions; −1 chooses none.
    void selSave(int n);
    /// Deletes the chosen saved game and renumbers the entries after it.
    void delSave();
    /// The saved games the panel shows, in entry order.
    std::vector<std::filesystem::path> savedGames() const;

private:
    struct Entry {
        std::filesystem::path file;
        engine::WeakObject im;
        engine::WeakObject sg;
        /// The preview was read (shown, or found missing or damaged) while in view.
        bool previewRead = false;
    };

    engine::Task LoadSP();
    engine::Task moveLGPan();
    void lookUpObjects();
    void showName();
    /// Fills the word-set choice and shows the set last chosen.
    void showWordSets();
    /// Takes the typed board code's options; false (and the reason shown) for a refused code.
    /// An empty field takes nothing and is fine.
    bool takeBoardCode();
    engine::GameObject* object(const engine::WeakObject& weak) const;
    template <typename T> T* component(const engine::WeakObject& weak) const {
        engine::GameObject* o = object(weak);
        return o == nullptr ? nullptr : o->getComponent<T>();
    }
    void setText(const engine::WeakObject& weak, const std::string& text) const;
    void setSprite(const engine::WeakObject& weak, int index) const;

    // Saved-games panel.
    engine::GameObject* content() const;
    void showConditions(bool on) const;
    void makeEntry(int i, const std::filesystem::path& file);
    /// Entries [first, last) overlap the strip's viewport.
    std::pair<int, int> visibleEntries() const;
    /// Decodes the previews of the entries in view and frees those out of view.
    void showVisiblePreviews();
    void showPreview(Entry& entry);
    void dropPreview(Entry& entry);
    void bindEntry(Entry& entry, int i);
    void sizeContent() const;
    void clearList();

    // Objects of the screen, looked up when it starts.
    engine::WeakObject hint_mode, dir_mode, error_limitation, time_limitation, conditions_cap,
        lense_im, ingame_time, found_cap, pbar, fsize, fden, ferror, ftime, fldsz_cap, fden_cap,
        err_cap, time_cap, allowhints, allowslash, Placeholder, player, lg_panel, wordset_dd,
        code_fld, code_msg;
    engine::WeakObject frame_;
    std::vector<Entry> entries_;
    bool panelMoving_ = false;
};

} // namespace lexidice
