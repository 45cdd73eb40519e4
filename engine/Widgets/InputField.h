#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Input/Key.h"
#include "engine/Routines/Routine.h"
#include "engine/Widgets/Selectable.h"
#include "engine/Widgets/Text.h"

namespace engine {

// A single line of text the player types. It is focused by a click, by being selected or by a submit,
// and while focused it takes the input layer's typed text and editing keys every frame (left, right,
// home and end move the caret; backspace and delete remove a character; return submits; escape stops
// editing), and asks the window for text entry (an on-screen keyboard where there is one). Losing the
// selection or being disabled ends the editing.
//
// The text holds at most `characterLimit` code points (0: no limit) of what the content type lets in:
// Standard any printable character; Integer digits with a leading minus; Decimal those and one point;
// Alphanumeric ASCII letters and digits; Name letters, single spaces and apostrophes between them, each
// word capitalised. Text set in code goes through the same rules. A read-only field can be focused and
// its caret moved, but not changed. The `Text` component shows the text (as typed: rich-text tags are
// not read); the placeholder graphic shows while it is empty. No caret is drawn.
//
// Events, each followed by the designer's calls: `onValueChanged` whenever the text changed (typed or
// set; `SetTextWithoutNotify` is quiet), `onSubmit` on return, `onEndEdit` whenever editing ends (after
// `onSubmit` on return).
class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public ISubmitHandler,
                         public IUpdateSelectedHandler {
    CAMPER_FIELDS(InputField, Selectable, _textComponent, _placeholder, _text, _characterLimit, _contentType, _readOnly,
                  _onValueChanged, _onSubmit, _onEndEdit)

public:
    // The numbers are what content uses.
    enum class ContentType { Standard = 0, Integer = 1, Decimal = 2, Alphanumeric = 3, Name = 4 };

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;
    Event<const std::string&> onEndEdit;
    DesignerEvent& OnValueChangedCalls() { return _onValueChanged; }
    DesignerEvent& OnSubmitCalls() { return _onSubmit; }
    DesignerEvent& OnEndEditCalls() { return _onEndEdit; }

    const std::string& GetText() const { return _text; }
    // What the content type and the limit let through of `text` (UTF-8; a malformed tail is dropped).
    void SetText(std::string_view text) { Replace(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Replace(text, false); }
    int CharacterLimit() const { return _characterLimit; }
    // 0 or less: no limit. A lower limit cuts the text.
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return _contentType; }
    // The text is filtered again by the new type.
    void SetContentType(ContentType type);
    bool ReadOnly() const { return _readOnly; }
    void SetReadOnly(bool readOnly) { _readOnly = readOnly; }
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return _focused; }
    // Starts editing (caret at the end), when active and interactable; selects the field.
    void ActivateInputField();
    // Ends editing: `onEndEdit`.
    void DeactivateInputField();
    // In code points from the start.
    int CaretPosition() const;
    void SetCaretPosition(int position);

    // Types UTF-8 at the caret, as a frame's typed text does; nothing unless focused and editable.
    void AppendText(std::string_view utf8);
    // An editing key, as pressed while focused; false for a key the field does not use.
    bool ProcessKey(Key key);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Replace(std::string_view text, bool notify);
    // Inserts what the rules let through at the caret; true when anything went in.
    bool Insert(std::string_view utf8);
    // The code point to insert for `c` at the caret (capitalised for names); 0 when refused.
    char32_t Validate(char32_t c) const;
    void Erase(size_t from, size_t to);
    void Changed();
    void Submit();
    void UpdateLabel();
    void ReadFrameInput();
    Routine Typing(uint64_t focus);

    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    std::string _text;
    int _characterLimit = 0;
    ContentType _contentType = ContentType::Standard;
    bool _readOnly = false;
    DesignerEvent _onValueChanged;
    DesignerEvent _onSubmit;
    DesignerEvent _onEndEdit;

    bool _focused = false;
    // Counts focusings, so the typing routine of an earlier one ends instead of reading twice.
    uint64_t _focus = 0;
    // A byte offset, always at the start of a code point.
    size_t _caret = 0;
};

}  // namespace engine
