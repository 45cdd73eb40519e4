/*
 * Drives a text input field with injected keys, typed text, clicks and direct calls, then checks
 * its text, caret, focus and events. The fixture builds one field with a label and a placeholder
 * and logs its events as lines such as "submit(Van)", so a test can compare their order. The
 * helpers inject input and then step frames, because the field takes it in during a frame. Typing
 * needs focus first; text set in code does not, but it passes the same limit and content rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input/Input.h"
#include "engine/Widgets/Button.h"
#include "engine/Widgets/InputField.h"
#include "engine/Widgets/Text.h"
#include "engine/Widgets/UiImage.h"
#include "tests/engine/Widgets/WidgetTest.h"

using namespace engine;
using testing_support::EventRecorder;
using widget_tests::WidgetTest;

namespace {

class InputFieldTest : public WidgetTest {
protected:
    InputFieldTest() {
        RectTransform& rect = Element("Field", nullptr, {200, 30});
        Add<UiImage>(rect);
        label = &Add<Text>(Element("Label", &rect));
        placeholder = &Add<Text>(Element("Placeholder", &rect));
        placeholder->SetText("Your name");
        field = &Add<InputField>(rect);
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        // The three callbacks share one recorder, so its lines keep the order in which different
        // events fire. A second field added by a test has no listeners here and leaves no lines.
        field->onValueChanged.Add([this](const std::string& t) { recorder.Record("changed", t); });
        field->onSubmit.Add([this](const std::string& t) { recorder.Record("submit", t); });
        field->onEndEdit.Add([this](const std::string& t) { recorder.Record("end", t); });
    }
    // A key pressed and released over two frames, as the window feeds it.
    void Press(Key key) {
        Input::InjectKey(key, true);
        Step();
        Input::InjectKey(key, false);
        Step();
    }
    void Type(const char* utf8) {
        Input::InjectText(utf8);
        Step();
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    EventRecorder recorder;
};

}  // namespace

TEST_F(InputFieldTest, WhileFocusedTheFramesTypedTextGoesInAtTheCaretAndTheKeysEditIt) {
    // Text typed before any focus must be lost, not kept for later: after the activation below the
    // field holds only the new word.
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(placeholder->Enabled());
    field->ActivateInputField();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::TextInputWanted());
    EXPECT_EQ(events->CurrentSelectedGameObject(), &field->GetSceneObject());

    Type("Caf\xC3\xA9s");
    EXPECT_EQ(field->GetText(), "Caf\xC3\xA9s");
    EXPECT_EQ(label->GetText(), "Caf\xC3\xA9s");
    EXPECT_FALSE(placeholder->Enabled());
    // The caret counts code points: the word has six bytes, but the caret stands at 5. Left takes
    // it to 4, just after the two-byte letter, so Backspace removes both bytes and leaves the
    // caret at 3, where the next "e" goes in.
    EXPECT_EQ(field->CaretPosition(), 5);
    // The caret steps over a character of two bytes whole.
    Press(Key::LeftArrow);
    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "Cafs");
    EXPECT_EQ(field->CaretPosition(), 3);
    Type("e");
    Press(Key::Home);
    Press(Key::Delete);
    Press(Key::End);
    Press(Key::Backspace);
    EXPECT_EQ(field->GetText(), "afe");
    // Keys at the ends do nothing.
    Press(Key::Delete);
    field->SetCaretPosition(0);
    field->ProcessKey(Key::Backspace);
    EXPECT_EQ(field->GetText(), "afe");
    // False says that the field did not handle the key. Letters arrive as typed text, so acting on
    // the key too would enter them twice.
    EXPECT_FALSE(field->ProcessKey(Key::A));
    EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"changed(Caf\xC3\xA9s)", "changed(Cafs)", "changed(Cafes)",
                                                          "changed(afes)", "changed(afe)"}));
    // Rich-text tags are shown as typed.
    EXPECT_FALSE(label->RichText());

    field->DeactivateInputField();
    EXPECT_FALSE(Input::TextInputWanted());
    Type("more");
    // Like typing, AppendText does nothing without focus, while SetText below works on an
    // unfocused field.
    field->AppendText("more");
    EXPECT_EQ(field->GetText(), "afe");
    field->SetText("");
    EXPECT_TRUE(placeholder->Enabled());
}

TEST_F(InputFieldTest, TheLimitCountsCodePointsAndTextSetInCodeKeepsToIt) {
    field->SetCharacterLimit(4);
    field->ActivateInputField();
    // The four code points that fit take five bytes, so a cut by bytes would lose the second "l".
    Type("h\xC3\xA9llo!");
    EXPECT_EQ(field->GetText(), "h\xC3\xA9ll");
    field->SetText("abcdefg");
    EXPECT_EQ(field->GetText(), "abcd");
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->GetText(), "ab");
    field->SetCharacterLimit(-5);
    field->SetText("abcdefg");
    EXPECT_EQ(field->GetText(), "abcdefg") << "no limit";
    // A malformed tail is dropped; the quiet setter tells nobody.
    recorder.Clear();
    // The last byte opens a two-byte character that never gets its second byte; keeping it would
    // leave invalid UTF-8.
    field->SetTextWithoutNotify("ok\xC3");
    EXPECT_EQ(field->GetText(), "ok");
    EXPECT_EQ(label->GetText(), "ok");
    EXPECT_TRUE(recorder.Lines().empty());
}

TEST_F(InputFieldTest, TheContentTypeLetsInOnlyWhatFitsIt) {
    using T = InputField::ContentType;
    // A minus counts only in first place, and a decimal takes one point: "-1.5.2" drops the second
    // and becomes "-1.52". A name gets a capital at the start of each word and lower case after
    // it, even past an apostrophe, and loses leading and doubled spaces.
    struct Case {
        T type;
        const char* typed;
        const char* kept;
    } cases[] = {
        {T::Standard, "a\tb\nc", "abc"},
        {T::Integer, "-12a3-", "-123"},
        {T::Integer, "4-5", "45"},
        {T::Decimal, "-1.5.2", "-1.52"},
        {T::Alphanumeric, "ab c_1\xC3\xA9", "abc1"},
        {T::Name, "  o'neil  mac'", "O'neil Mac"},
        {T::Name, "JOHN smith", "John Smith"},
    };
    field->ActivateInputField();
    for (const Case& c : cases) {
        field->SetContentType(c.type);
        field->SetText("");
        field->AppendText(c.typed);
        EXPECT_EQ(field->GetText(), c.kept) << c.typed;
    }
    // Text set in code, and a new type over old text, go through the same rules.
    field->SetContentType(T::Standard);
    // Standard must be in force here, or the letters would be gone before the switch to Integer
    // could strip them.
    field->SetText("12ab");
    field->SetContentType(T::Integer);
    EXPECT_EQ(field->GetText(), "12");
    // Nothing goes in front of a leading minus.
    field->SetText("-5");
    field->SetCaretPosition(0);
    field->AppendText("3");
    EXPECT_EQ(field->GetText(), "-5");
}

TEST_F(InputFieldTest, ReturnSubmitsAndEndsEditingAndLosingFocusEndsItToo) {
    ClickOn(*field);
    ASSERT_TRUE(field->IsFocused());
    Type("Van");
    // While it edits the field takes the frame's keys from navigation.
    BaseEventData update(events);
    Send<IUpdateSelectedHandler>(*field, update, &IUpdateSelectedHandler::OnUpdateSelected);
    EXPECT_TRUE(update.Used());
    Press(Key::Enter);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"changed(Van)", "submit(Van)", "end(Van)"}));

    recorder.Clear();
    Submit(*field);
    EXPECT_TRUE(field->IsFocused()) << "a submit on the field starts editing";
    Press(Key::Escape);
    EXPECT_FALSE(field->IsFocused());
    // Selected by the event system, then the selection moves on.
    auto& other = Add<Button>(Element("Other", nullptr, {50, 50}, {0, -100}));
    other.Select();
    field->Select();
    EXPECT_TRUE(field->IsFocused());
    other.Select();
    EXPECT_FALSE(field->IsFocused());
    // Focus moving from one field to another keeps the window's text entry on.
    auto& second = Add<InputField>(Element("Second", nullptr, {200, 30}, {0, 100}));
    field->ActivateInputField();
    ClickOn(second);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(second.IsFocused());
    // The field losing focus must not switch off the text entry that the newly focused one needs.
    EXPECT_TRUE(Input::TextInputWanted());
    field->ActivateInputField();
    field->SetEnabled(false);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextInputWanted());
    // One end for each loss of focus: Escape, the other button selected, the click on the second
    // field, and the field disabled. None of them submits.
    EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"end(Van)", "end(Van)", "end(Van)", "end(Van)"}));
}

TEST_F(InputFieldTest, AReadOnlyFieldFocusesButKeepsItsTextAndAnUninteractableOneDoesNotFocus) {
    field->SetText("Kettle");
    field->SetReadOnly(true);
    field->ActivateInputField();
    EXPECT_TRUE(field->IsFocused());
    Type("s");
    Press(Key::Backspace);
    Press(Key::Home);
    EXPECT_EQ(field->GetText(), "Kettle");
    EXPECT_EQ(field->CaretPosition(), 0);
    // Focus is dropped first, so the last check shows whether the click or the call could start it
    // again.
    field->DeactivateInputField();

    field->SetInteractable(false);
    ClickOn(*field);
    field->ActivateInputField();
    EXPECT_FALSE(field->IsFocused());
}
