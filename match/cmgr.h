// Cmgr: the controller of the match screen, on the object "Cmgr". It starts
// the match, installs and opens the dictionary, runs the field generator,
// judges words, keeps the display and the clock, and leads out of the screen.
// Operations live in files by concern (cmgr_startup.cpp, cmgr_judge.cpp, …).
#pragma once

#include "engine/component.h"
#include "engine/ui/ui_rect.h"
#include "match/cube_view.h"
#include "match/game_state.h"
#include "match/match_network.h"
#include "match/match_rng.h"
#include "match/ulist.h"
#include "plugin/handles.h"

#include <array>
#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Light;
class Material;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
} // namespace engine

namespace lexidice {

class AndroidCaller;
class LobbyPlayer;
class Settings;

/// The generator's state for one field (what the search loop works on).
struct FieldGenRun {
    std::int32_t ac_length = 0;
    std::int32_t dir_x = 0, dir_y = 0;
    float density = 0.15f;
    std::int16_t curface = 1;
    bool increase_max_size = false;
    std::int32_t pos_x = 0, pos_y = 0;
    std::string q;
    std::int16_t certain = 0;
    std::int32_t i = 0;
    bool isPasted = false;
    // Counters for the log, the tests and the bench.
    int searches = 0;      ///< dictionary searches sent
    int lines = 0;         ///< lines examined in all
    int linesOnFace = 0;   ///< lines examined on the current face
    int facesCutShort = 0; ///< faces left when their line budget ran out
};

/// The match controller's own state beyond the fields its screen and peers know: the random
/// source and its seed, the field generator's run, and how far loading, judging and leaving
/// have got.
struct MatchRun {
    MatchRng rng;
    std::uint64_t seed = 0;
    FieldGenRun gen;
    /// The dictionary could not be installed or opened, or stopped answering.
    bool dictFailed = false;
    /// A confirmed word waits for the dictionary; further confirms are ignored.
    bool judging = false;
    /// The match has ended (won, lost or left); play does not resume.
    bool ended = false;
    /// The way out to the menu has begun.
    bool leaving = false;
    /// The save question is up: save_or_not waits for its answer or for the way back.
    bool saveAsked = false;
    /// The way out leads to the same match anew (the replay control) instead of the menu.
    bool replayAfterLeaving = false;
    /// The preview taken at the pause, from the last frame that still showed the field.
    std::vector<std::uint8_t> previewAtPause;
    /// Seconds (real time) a dictionary request may take before it counts as failed.
    double dictTimeout = 20.0;
    /// A zoom control is held: +1 in, −1 out, 0 none.
    int zoomHeld = 0;
    /// Zooming holds the cube's moves and the modal flag; its release gives back only these.
    bool zoomLocked = false;
    /// The rewrite question is up and waits for its answer.
    bool rewriteAsked = false;
    /// The answer to the rewrite question: replace the field's record (true) or keep it.
    bool rewriteChosen = false;
    /// Game time at which the field became ready; negative before.
    double loadedAt = -1.0;
    /// The path the dictionary was opened with: the key of its open and close answers.
    std::string dictPath;
    /// The word set the field is laid from (word_sets.h), written into the record.
    std::int32_t wordset = 0;
    /// The extra-word dictionary the judge asks; null until it is open.
    lexidice::plugin::DbHandle extraDb;
    std::string extraDbPath;
    /// Words the extra-word dictionary marks as blocked: extra words only where the settings
    /// allow all words.
    std::unordered_set<std::string> blocked;
    /// The saved game this match was resumed from; empty for a new match.
    std::string resumedFrom;
    /// The file the last save wrote; empty before.
    std::string savedFile;
    /// The chosen word of the found-word list (its path's place in gs.lst), −1: a word found
    /// later, wherever it goes in the list, moves neither the choice nor its open definition.
    int chosenFoundPath = -1;
    /// The chosen found word's definition shows under it.
    bool foundDefinitionOpen = false;
    /// For each line of the found-word list, the place in gs.lst of the word it belongs to.
    std::vector<int> foundLines;
    /// Found words in the order this controller saw them found (the word list's order).
    std::vector<std::string> foundOrder;
    /// The word list after the match is open: the end banner's countdown waits.
    bool wordListOpen = false;
    /// The player left the word list for the menu: the end banner's countdown is over.
    bool wordListLeft = false;
    /// The word of the word list whose definition shows (its place in gs.lst), −1.
    int chosenListed = -1;
    /// For each line of the word list, the place in gs.lst of its word; −1 for a heading.
    std::vector<int> listedLines;
    /// The missed words are lit on the field.
    bool missedLit = false;
    /// The place written into the last record (1 in single player).
    std::int32_t lastPosition = 0;
    /// The match clock has been started; a repeated start call changes nothing.
    bool clockStarted = false;
    /// Records written by this controller (one per match end that wrote one).
    int recordsWritten = 0;
    /// Seconds a multiplayer wait (the field, the own player object) may take before it is
    /// given up and logged.
    double networkWaitLimit = 60.0;
};

/// How the search for a word on one line ended.
enum class SearchOutcome { Laid, NoWord, Failed };

class Cmgr : public engine::ComponentOf<Cmgr> {
public:
    static constexpr const char* kTypeName = "Cmgr";
    using UList = lexidice::UList;

    /// Lines tried on one face before the generator gives the face up: far more than a
    /// reachable density ever needs (see docs/match.md), so that an unreachable one ends.
    static int lineBudget(int n) { return 60 * n + 200; }
    /// A found-list line, in font sizes: a little more than the font's own line.
    static constexpr float kFoundListLineHeight = 1.25f;
    /// Letters a trace needs before it can be confirmed.
    static constexpr std::size_t kShortestTrace = 3;

    Cmgr();
    Cmgr(const Cmgr&) = default;

    void load(const nlohmann::json& fields, engine::LoadContext& context) override;
    void start() override;
    void fixedUpdate() override;
    /// The mouse wheel over the field's view zooms.
    void update() override;

    // --- start-up and loading (cmgr_startup.cpp) ---
    engine::Task wait_until_loaded();
    /// Installs and opens the chosen word set's dictionary (`memdb`, which the field is laid
    /// from) and the extra-word dictionary (`run.extraDb`, which judges traced words), and
    /// reads the blocked words; `memdb` is set last, once both are ready.
    engine::Task LoadWordSet();
    /// Closes both dictionaries and clears the answers. The copies stay for the next match.
    void closeDictionary();

    // --- multiplayer (cmgr_multiplayer.cpp) ---
    /// The networked match on the lobby's object; null in single player or without one.
    MatchNetwork* network() const;
    /// Client: asks the host for the field until the request goes out.
    engine::Task SynCmdWait();
    /// Client: applies the host's match state and reports the field in place.
    engine::Task SynSym(std::vector<std::uint8_t> b);
    /// Shows the next (true) or previous player of the standings.
    void playerInfo(bool nxt);
    /// The standings place of `score` among every player present and every row of uFin.
    std::int32_t standingsPlace(std::int32_t score) const;
    /// The figures of the local player as its match player carries them; none before it exists.
    std::optional<MatchPlayerFigures> localFigures() const;

    // --- field generation (cmgr_fieldgen.cpp) ---
    void ca_placer(engine::GameObject& g, int sz);
    void facelet(int x, int y, int face, char16_t let);
    engine::Task Fillfield();
    /// Lays the words of a new field on the empty `gs.sym` from the open dictionary, face by
    /// face to the density; `laid` stays false when the generator stopped on a failure.
    engine::Task layWords(bool& laid);
    bool RandomFilling();

    // --- judging and scoring (cmgr_judge.cpp) ---
    void enter_btn();
    /// Judges `w` traced by `user` along the cells (x[n], y[n]); the verdict goes to
    /// `verdict` ('1', 'F', '2', '0'), or stays 0 when the dictionary gave no answer.
    engine::Task wordConfirm(std::string w, std::string user, std::vector<std::int16_t> x,
                             std::vector<std::int16_t> y, char16_t& verdict);
    std::int32_t changeScore(const std::string& rule, char16_t result, const std::string& wd);
    void hint_on();

    // --- display and view (cmgr_hud.cpp) ---
    void getStat();
    void viewCentrify();
    void zoom(bool _in);
    /// `steps` zoom steps at once (a wheel's turn, a zoom key), as a short press of a zoom
    /// control: the locks a zoom takes are given back after, unless a held control had them.
    void zoomSteps(bool in, int steps);
    void zoomEnd();
    void buttonsShow();
    engine::Task MoveButtonPan(bool s);

    // --- clock, pause, end and leaving (cmgr_clock.cpp) ---
    void startgtime();
    engine::Task gtime(double save_time);
    void play_pause();
    engine::Task pause();
    engine::Task _end25drag();
    engine::Task endg();
    void LoadMMenu();
    engine::Task LMMenu();
    /// Plays the same setup again; a running or paused match asks to save first.
    void Reload();

    // --- definitions in the found-word list (cmgr_definitions.cpp) ---
    /// Chooses the `n`th found word of the list (−1: none) and shows its definition under it;
    /// choosing the chosen word again closes its definition.
    void chooseFoundWord(int n);
    /// A click on the list: chooses the word of the line under the pointer.
    void chooseFoundLine();
    /// The found-word list by keyboard: the chosen line moves by `by` lines of words; the
    /// press opens or closes its definition (with none chosen, the first word's).
    void moveFoundChoice(int by);
    void pressFoundChoice();
    /// The words of the found-word list.
    int foundWordCount() const;
    /// The chosen word's place among the listed words, −1 when none is chosen.
    int chosenFoundPlace() const;
    /// Words Page Up and Page Down move the found-word list's choice by.
    int foundWordsPerPage() const;
    /// The chosen found word's line on the screen, with its definition's lines when asked;
    /// nothing when none is chosen.
    std::optional<engine::UiRect> foundLinesRect(bool withDefinition) const;
    /// The definition the list shows for `word`: WordNet's, or "no definition".
    std::string definitionOf(const std::string& word) const;

    // --- the word list after the match (cmgr_word_list.cpp) ---
    /// The end banner's control: the banner gives way to the word list, and its countdown
    /// to the menu waits while the list is open.
    void openWordList();
    /// Chooses the word at `place` in gs.lst: its definition shows under it (choosing it again
    /// closes it), and a missed word is lit alone on the field.
    void chooseListedWord(int place);
    /// A click on the word list: chooses the word of the line under the pointer.
    void chooseWordListLine();
    /// Lights every missed word on the field, or puts the lights out again.
    void lightMissedWords();
    /// The word list's way out: to the menu, as the end banner's countdown would.
    void leaveWordList();

    // --- the board code (cmgr_board_code.cpp) ---
    /// The code of this match's field (board_code.h); none for a resumed game, in multiplayer,
    /// before the field is laid, and for a seed from outside the codes' range.
    std::optional<std::string> boardCode() const;
    /// Shows the board code and its copy control on the pause panel and the end banner, or
    /// hides both (`on` false, or no code).
    void showBoardCode(bool on);
    /// Puts the board code on the clipboard and says so in a notice.
    void copyBoardCode();

    // --- match end and its record (cmgr_results.cpp) ---
    /// The match end, won (1) or lost (0): records the result (asking first when the field
    /// has a record already), shows the end banner and deletes a resumed game's file.
    engine::Task addAchievements(int endStatus);
    /// The answer to the rewrite question: rewrite the field's record (true) or keep it.
    void rewriteRecord(bool rewrite);

    // --- saved games (cmgr_savegame.cpp) ---
    /// Leaving during play: takes the preview and the dice's turns, offers to save, leaves.
    engine::Task save_or_not();
    /// The save dialog's answer: closes the dictionary, then saves (ok) or not.
    void save_dlg(bool ok);
    /// The save dialog's way back: the match goes on as it was, running or paused.
    void backToMatch();

    // --- the traced word, as the cube view changes it (cmgr.cpp) ---
    /// A new trace that begins with `letter`.
    void startTrace(char letter);
    /// The next letter of the trace; from the third on the word can be confirmed.
    void extendTrace(char letter);
    /// No trace: nothing to confirm.
    void clearTrace();

    // --- lookups of the screen's objects (cmgr.cpp) ---
    engine::GameObject* object(const std::string& name) const;
    engine::Text* text(const std::string& name) const;
    void setText(const std::string& name, const std::string& value) const;
    void setActive(const std::string& name, bool on) const;
    /// Plays "Audio/" + name on the settings' ambient or effects channel.
    void playSound(bool ambient, const std::string& name, bool loop) const;

    // Clock colours for the four quarters of the time limit, and a switched-off button.
    glm::vec4 far2end{0.2f, 0.8f, 0.3f, 1.0f};
    glm::vec4 b4middle{0.9f, 0.9f, 0.2f, 1.0f};
    glm::vec4 middle{1.0f, 0.6f, 0.1f, 1.0f};
    glm::vec4 nearend{1.0f, 0.2f, 0.2f, 1.0f};
    glm::vec4 inactiveButton{0.5f, 0.5f, 0.5f, 0.6f};

    bool isMultiplayer = false;
    bool _end25 = false;
    bool isWin = false;
    bool loaded = false;
    bool isPlay = false;
    bool isModal = false;
    bool isQueue = false;
    std::vector<std::string> errlst;
    /// One letter material per letter, index = letter − 'A'.
    std::vector<std::shared_ptr<engine::Material>> mt_eng;
    std::int32_t max_word_size = 0;
    float fx = 0, fy = 0, fz = 0;
    engine::Transform* tfld = nullptr;
    engine::Transform* map_cam_tf = nullptr;
    engine::Transform* main_cam_tf = nullptr;
    /// The word being traced (set by the cube view), or the generator's candidate.
    std::string word;
    engine::GameObject* loader = nullptr;
    engine::GameObject* load_bar = nullptr;
    engine::GameObject* svpanel = nullptr;
    engine::Text* timert = nullptr;
    /// The cube view of the screen (Mcr on "Main Camera"), bound at start-up.
    CubeViewSlot mcr;
    engine::RectTransform* hintBTNRT = nullptr;
    engine::RectTransform* hintCPRT = nullptr;
    engine::Animator* blinkAnim = nullptr;
    GameState gs;
    LobbyPlayer* lp = nullptr;
    std::string sel_player = "Player";
    std::vector<UList> uFin;
    Settings* st = nullptr;
    /// The open dictionary; null until it is open.
    lexidice::plugin::DbHandle memdb;
    AndroidCaller* ac = nullptr;
    /// The dictionary's cipher key. Never shown, logged or stored elsewhere.
    std::array<std::uint8_t, 32> b{};

    /// The controller's own state beyond the fields above.
    MatchRun run;

private:
    void startUp();
    void startSinglePlayer();
    void startMultiplayer();
    void getStatMultiplayer();
    /// Host: once the local player's object exists, marks its field in place.
    engine::Task reportHostLoaded();
    /// The host is gone: the match ends here without a record and leads to the menu.
    engine::Task leaveTerminated();
    void prepareField();
    void switchHintButtonOff();
    void pulseLoadBadge();
    void animateHint();
    engine::Task awaitAnswer(std::string key, double pollSeconds, bool& answered);
    /// Installs the resource `stem` as `copyName` (when that copy is missing or differs) and
    /// opens it with the key, for reading; where the data folder cannot take the copy, opens
    /// the resource itself and says so once per run. `out` stays null on a failure, shown.
    engine::Task openDictionary(std::string_view stem, std::string_view copyName,
                                lexidice::plugin::DbHandle& out, std::string& path);
    engine::Task readBlockedWords();
    /// The player's setting: blocked words count as extra words.
    bool allowsAllWords();
    void showDictionaryError(const std::string& why);
    engine::Task searchLine(SearchOutcome& outcome);
    bool layWord(const std::string& candidate);
    void noWord();
    void finishLine();
    engine::Task confirmTrace(std::string w, std::vector<std::int16_t> x,
                              std::vector<std::int16_t> y);
    /// Lists the found words, the chosen one with its definition; `toNewest` scrolls to the
    /// last line.
    void showFoundList(bool toNewest);
    /// Sizes the found-word list to `lines` lines inside its scrolling frame.
    void fitFoundList(std::size_t lines, bool toNewest);
    /// Lays the lines of a list's text kFoundListLineHeight font sizes apart, whatever its font
    /// draws by itself, and returns that pitch: such a list is sized, hit and outlined by its
    /// line count.
    static float pitchListLines(engine::Text* shown, float fallbackSize);
    /// The listed words' places in gs.lst, in the list's order.
    std::vector<int> foundPaths() const;
    /// Multiplayer: lists the found words of `sel_player`, marked in `colour`.
    void showPlayersWords(const glm::vec4& colour);
    void setUpFoundListKeys();
    void showFoundLines(engine::ScrollRect& scroll, engine::UiRect lines);
    /// Fills the word list; `toTop` scrolls it to its first line.
    void showWordList(bool toTop);
    /// Lights the dice of the paths at `places` in the missed words' colour; the missed lights
    /// lit before go out first.
    void lightPaths(const std::vector<int>& places);
    /// The line of the list text `name` under the pointer, when it is one of `count` lines.
    std::optional<std::size_t> lineUnderPointer(const std::string& name, std::size_t count) const;
    /// Notes the words found since the last call, for the word list's order.
    void noteFoundOrder();
    /// The light of die (row, column); null without one.
    engine::Light* dieLightAt(int row, int column) const;
    void setClockColour(const glm::vec4& colour);
    /// A dialog takes the input: a zoom in progress ends without the release's undoing.
    void endZoomForDialog();
    /// Every die's light range for zoom `level` (field_framing.h); the cube view follows.
    void setZoomLights(int level);
    /// The hint caption for the present hint state, as the hint button leaves it.
    std::string hintCaption() const;
    engine::Task askRewrite(std::string hash);
    void replaceClick(const std::string& button, bool rewrite);
    void deleteResumedFile();
    /// The small map's part of the last frame, as the preview picture (preview_picture.h).
    std::vector<std::uint8_t> capturePreview();
    /// Leaves the way the way out began: to the menu, or the same match anew.
    void leaveMatch();
    void recordDiceTurns();
    void resumeSavedGame(const std::string& file);
    void turnDice();
    engine::Task leaveUnreadable(std::string why);
};

} // namespace lexidice
