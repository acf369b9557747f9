// InputField: one line of editable text. While it has the focus (pressed by the
// pointer) it takes the frame's typed text and the keys Backspace, Delete, Left,
// Right, Home, End, Enter (ends the edit) and Escape (ends it, restoring the
// text it had when the edit began). Every change passes the content type and the
// character limit, typed or set by code. onValueChanged fires with [text] when
// the text changes; onEndEdit with [text] when an edit ends.
//
// The text shows in its text component (a Text at a path below the object); the
// placeholder's graphic is enabled only while the text is empty. Positions and
// limits count characters (UTF-8 code points), not bytes.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/input.h"
#include "selectable.h"

#include <string>
#include <string_view>

namespace engine {

enum class InputContentType {
    Standard,
    /// Digits, and one minus sign in front.
    IntegerNumber,
    /// Letters, single spaces and apostrophes; each word starts upper case, the rest lower.
    Name,
};

class InputField : public ComponentOf<InputField>, public Selectable {
public:
    static constexpr const char* kTypeName = "InputField";

    Event onValueChanged;
    Event onEndEdit;
    InputContentType contentType = InputContentType::Standard;
    /// At most this many characters; 0 for no limit.
    int characterLimit = 0;
    /// Takes the focus but no typing.
    bool readOnly = false;
    /// Paths below this object; empty for none.
    std::string textComponentPath;
    std::string placeholderPath;

    const std::string& text() const { return text_; }
    /// Filters the text as typing would; fires onValueChanged when it changes.
    void setText(std::string_view text);
    void setTextWithoutNotify(std::string_view text);

    /// Caret position in characters, 0..length.
    int caretPosition() const { return caret_; }
    void setCaretPosition(int position);

    bool isFocused() const { return focused_; }
    /// Starts an edit (the UI system calls it when the field is pressed).
    void activate();
    /// Ends the edit: fires onEndEdit with [text]. Nothing when not focused.
    void deactivate();
    /// Typed characters at the caret, filtered; ignored unless focused and editable.
    void typeText(std::string_view utf8);
    /// An editing key; ignored unless focused.
    void pressKey(Key key);

    Component& selectableComponent() override { return *this; }
    void onEnable() override;
    void onDisable() override;
    void load(const nlohmann::json& fields, LoadContext& context) override;

private:
    /// The text as it may be stored; `caret` moves with what is kept before it.
    std::string filter(std::string_view text, int* caret) const;
    void store(std::string text, bool notify);
    void show();
    int length() const;

    std::string text_;
    std::string original_; ///< the text when the edit began, for Escape
    int caret_ = 0;
    bool focused_ = false;
};

} // namespace engine
