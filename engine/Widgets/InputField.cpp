/*
 * Edits a line of UTF-8 text, with the caret held as a byte offset on a code point boundary. Text
 * from code, content and typing passes through Insert, which applies the character limit and the
 * content type's rules at the caret. Activation selects the field, asks for text input and starts
 * a routine that reads typed text and editing keys each frame until focus ends. Changes refresh
 * the label and raise value events; Enter raises submit and then ends the edit, while other ways
 * of losing focus raise just the end-edit event.
 */
#include "engine/Widgets/InputField.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Input/Input.h"
#include "engine/Input/TypedText.h"

namespace engine {

CAMPER_DEFINE_FIELDS(InputField)
CAMPER_REGISTER_TYPE(InputField)

namespace {
// Bytes after the first of a multi-byte code point have the form 10xxxxxx; caret moves and
// counting depend on telling them apart.
bool Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The code point starting at `at` of well-formed UTF-8, and how many bytes it takes.
char32_t Decode(std::string_view utf8, size_t at, size_t& length) {
    // The lead byte gives the length, and the mask strips its length bits. For bytes C3 A9 the
    // length is 2, the lead leaves 3, and adding the low six bits 29 gives E9. Nothing here checks
    // the end of the string, so the code point must be whole.
    const auto lead = static_cast<unsigned char>(utf8[at]);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    return c;
}

std::string Encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

size_t CountCodePoints(std::string_view utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char b) { return !Continuation(b); }));
}

bool Digit(char32_t c) { return c >= '0' && c <= '9'; }
bool AsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Anything past ASCII counts as a letter: names are written in every script.
bool Letter(char32_t c) { return AsciiLetter(c) || c >= 0x80; }
// Case changes cover ASCII only; other letters come back as they were.
char32_t Upper(char32_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
char32_t Lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Polled in this order within a frame, so edits and caret moves happen before Enter or Escape ends
// the editing.
constexpr Key EDITING_KEYS[] = {Key::Backspace, Key::Delete, Key::LeftArrow, Key::RightArrow,
                                Key::Home,      Key::End,    Key::Enter,     Key::Escape};
}  // namespace

void InputField::OnCreate() {
    Selectable::OnCreate();
    // Whatever content held goes through the rules.
    Replace(std::string(_text), false);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Editing ends before the base class is disabled, so text input is given up and end-edit
    // listeners hear the last text.
    DeactivateInputField();
    Selectable::OnDisable();
}

// ---- settings ----

void InputField::SetCharacterLimit(int limit) {
    // 0 means no limit. The current text is inserted again under the new limit, so 3 turns "12345"
    // into "123"; listeners are told only if the text changed.
    _characterLimit = std::max(0, limit);
    Replace(std::string(_text), true);
}

void InputField::SetContentType(ContentType type) {
    // Existing text is filtered by the new rules: "a1b2" becomes "12" as an Integer.
    _contentType = type;
    Replace(std::string(_text), true);
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* label = _textComponent.Get()) {
        // Rich text is turned off so that markup typed by the user shows as plain characters.
        label->SetRichText(false);
        label->SetText(_text);
    }
    if (Graphic* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty());
}

// ---- text ----

char32_t InputField::Validate(char32_t c) const {
    // Returns the character to insert, possibly with its case changed, or 0 to refuse it. Control
    // characters are refused for each content type, so a line break or tab cannot enter the text.
    if (c < 0x20 || c == 0x7F) return 0;
    // The neighbours are single bytes. Beside a multi-byte letter this is part of that letter,
    // which is neither zero, space nor apostrophe, so it still counts as being inside a word.
    const char before = _caret > 0 ? _text[_caret - 1] : '\0';
    const char after = _caret < _text.size() ? _text[_caret] : '\0';
    const bool minusFirst = !_text.empty() && _text.front() == '-';
    switch (_contentType) {
        case ContentType::Integer:
        case ContentType::Decimal:
            // Nothing goes in front of a leading minus.
            if (_caret == 0 && minusFirst) return 0;
            if (Digit(c)) return c;
            if (c == '-') return _caret == 0 ? c : 0;
            // A second decimal point is refused wherever the caret is.
            if (c == '.' && _contentType == ContentType::Decimal) return _text.find('.') == std::string::npos ? c : 0;
            return 0;
        case ContentType::Alphanumeric: return AsciiLetter(c) || Digit(c) ? c : 0;
        case ContentType::Name:
            // Words start with a capital and go on in lower case, but a letter after an apostrophe
            // stays as typed: "o'Neil mARY" becomes "O'Neil Mary".
            if (Letter(c)) return before == '\0' || before == ' ' ? Upper(c) : before == '\'' ? c : Lower(c);
            if (c == ' ' || c == '\'') {
                // Only between letters: never first, never doubled, never beside the other.
                const bool inWord = before != '\0' && before != ' ' && before != '\'';
                // At the end of the text the following byte is zero, which fits, so a space can be
                // typed before the next word exists.
                const bool fits = after != ' ' && after != '\'';
                if (c == '\'' && _text.find('\'') != std::string::npos) return 0;
                return inWord && fits ? c : 0;
            }
            return 0;
        default: return c;
    }
}

bool InputField::Insert(std::string_view utf8) {
    // Decode reads as many bytes as the lead byte announces, so the input must end on a whole code
    // point before the loop starts.
    utf8 = utf8.substr(0, WholeCodePointBytes(utf8, utf8.size()));
    size_t count = CountCodePoints(_text);
    bool inserted = false;
    for (size_t at = 0; at < utf8.size();) {
        size_t length = 0;
        const char32_t typed = Decode(utf8, at, length);
        at += length;
        // The limit counts code points, not bytes, and refused characters use up none of it.
        if (_characterLimit > 0 && count >= static_cast<size_t>(_characterLimit)) break;
        const char32_t c = Validate(typed);
        // A refused character is skipped and the rest continues: "1a2" pasted into an empty
        // Integer field gives "12".
        if (c == 0) continue;
        const std::string bytes = Encode(c);
        _text.insert(_caret, bytes);
        // The caret moves past each inserted character, so the next one is validated against it.
        _caret += bytes.size();
        ++count;
        inserted = true;
    }
    return inserted;
}

void InputField::Replace(std::string_view text, bool notify) {
    // Both copies are made before the text is cleared, since the argument may be a view of that
    // same text. Read-only is not checked here, so code can still set a read-only field. The caret
    // ends after the last accepted character, even when the text turns out unchanged.
    const std::string before = _text;
    const std::string wanted(text);
    _text.clear();
    _caret = 0;
    Insert(wanted);
    if (_text == before) return;
    UpdateLabel();
    if (notify) Changed();
}

void InputField::Changed() {
    onValueChanged.Raise(_text);
    _onValueChanged.Invoke(ActionArgument(_text));
}

void InputField::Erase(size_t from, size_t to) {
    // Offsets are bytes, with the end excluded. Backspace at the start or Delete at the end gives
    // an empty range and raises no event.
    if (_readOnly || from >= to) return;
    _text.erase(from, to - from);
    _caret = from;
    UpdateLabel();
    Changed();
}

void InputField::AppendText(std::string_view utf8) {
    // Typed text goes in at the caret, not necessarily at the end, and only while the field is
    // being edited.
    if (!_focused || _readOnly) return;
    if (!Insert(utf8)) return;
    UpdateLabel();
    Changed();
}

// Callers see code points: with the caret at byte 3 of "aéb" the position is 2.
int InputField::CaretPosition() const { return static_cast<int>(CountCodePoints(std::string_view(_text).substr(0, _caret))); }

void InputField::SetCaretPosition(int position) {
    // Steps over whole code points. Negative positions give the start, and positions past the end
    // stop at the end.
    _caret = 0;
    for (int i = 0; i < position && _caret < _text.size(); ++i) {
        ++_caret;
        while (_caret < _text.size() && Continuation(_text[_caret])) ++_caret;
    }
}

bool InputField::ProcessKey(Key key) {
    // Finds the code point boundaries on both sides of the caret: at byte 3 of "aéb" they are 1
    // and 4, so Backspace removes both bytes of the accented letter.
    size_t previous = _caret, next = _caret;
    if (previous > 0)
        for (--previous; previous > 0 && Continuation(_text[previous]); --previous) {}
    if (next < _text.size())
        for (++next; next < _text.size() && Continuation(_text[next]); ++next) {}
    switch (key) {
        case Key::LeftArrow: _caret = previous; return true;
        case Key::RightArrow: _caret = next; return true;
        case Key::Home: _caret = 0; return true;
        case Key::End: _caret = _text.size(); return true;
        case Key::Backspace: Erase(previous, _caret); return true;
        case Key::Delete: Erase(_caret, next); return true;
        case Key::Enter: Submit(); return true;
        case Key::Escape: DeactivateInputField(); return true;
        default: return false;
    }
}

void InputField::Submit() {
    // Copied: a listener may change the text.
    const std::string text = _text;
    onSubmit.Raise(text);
    _onSubmit.Invoke(ActionArgument(text));
    DeactivateInputField();
}

// ---- focus ----

void InputField::ActivateInputField() {
    if (_focused || !IsActiveAndEnabled() || !IsInteractable()) return;
    // Set before selecting, because being selected calls this method again; the check above then
    // returns at once.
    _focused = true;
    _caret = _text.size();
    // Selected first: a field losing the selection to this one gives the text entry up.
    Select();
    Input::SetTextInputWanted(true);
    // Each activation gets a new number, which tells its routine apart from one left over from an
    // earlier activation.
    StartRoutine(Typing(++_focus));
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before listeners run, so a listener that deactivates the field again does not raise
    // a second end-edit event.
    _focused = false;
    Input::SetTextInputWanted(false);
    const std::string text = _text;
    onEndEdit.Raise(text);
    _onEndEdit.Invoke(ActionArgument(text));
}

Routine InputField::Typing(uint64_t focus) {
    // Nothing is read in the frame of the click that focused the field.
    while (true) {
        co_await NextFrame();
        // The flag alone is not enough: if the field is left and entered again between two frames,
        // the old routine would see it focused and both would read the same input.
        if (!_focused || _focus != focus) co_return;
        ReadFrameInput();
    }
}

void InputField::ReadFrameInput() {
    // Text goes in before the keys, so characters typed in the same frame as Enter are part of
    // what is submitted. Focus is checked again for each key because a key or a listener may end
    // the editing midway.
    const std::string typed = Input::TextInput();
    if (!typed.empty()) AppendText(typed);
    for (Key key : EDITING_KEYS)
        if (_focused && Input::GetKeyDown(key)) ProcessKey(key);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) ActivateInputField();
}

// A submit event on the field starts editing; it is Enter during editing that submits the text.
void InputField::OnSubmit(BaseEventData&) { ActivateInputField(); }

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    // The keys are the field's while it edits: no navigation or submit from them.
    if (_focused) eventData.Use();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    // Selection alone starts editing, so moving to the field by navigation works like clicking it.
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

}  // namespace engine
