/*
 * Exercises the Dropdown widget: keeping its value within the options, showing it in the caption,
 * and opening a list copied from a hidden template. The fixture builds the dropdown by hand and
 * links its parts before each test. Opening it creates a list and a full-canvas blocker directly
 * under the canvas; choosing an item, clicking the blocker, cancelling or disabling the dropdown
 * closes them again. Value changes are recorded in told, so tests can tell a notified change from
 * a quiet one.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Content/ImageAsset.h"
#include "engine/Widgets/Dropdown.h"
#include "engine/Widgets/Text.h"
#include "engine/Widgets/Toggle.h"
#include "engine/Widgets/UiImage.h"
#include "tests/engine/Widgets/WidgetTest.h"

using namespace engine;
using widget_tests::WidgetTest;

namespace {

// A dropdown 160 x 30 at the screen's centre with a caption, and a template below it: a content strip
// holding one item 20 high (a toggle with a label and an icon), 4 in from the strip's top.
class DropdownTest : public WidgetTest {
protected:
    DropdownTest() {
        RectTransform& rect = Element("Dropdown", nullptr, {160, 30});
        caption = &Add<Text>(Element("Caption", &rect));
        captionImage = &Add<UiImage>(Element("CaptionImage", &rect, {20, 20}));
        templateRect = &Element("Template", &rect);
        // Anchored along the dropdown's bottom edge with its pivot at the top, so the template
        // hangs below the dropdown at the same width.
        templateRect->SetAnchors({0, 0}, {1, 0});
        templateRect->SetPivot({0.5f, 1});
        templateRect->SetSizeDelta({0, 100});
        RectTransform& content = Element("Content", templateRect);
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        // 28 is the item's height of 20 with a margin of 4 above and 4 below.
        content.SetSizeDelta({0, 28});
        RectTransform& item = Element("Item", &content);
        item.SetAnchors({0, 1}, {1, 1});
        item.SetPivot({0.5f, 1});
        item.SetSizeDelta({0, 20});
        item.SetAnchoredPosition({0, -4});
        Add<UiImage>(item);
        Add<Toggle>(item);
        auto& label = Add<Text>(Element("Label", &item));
        auto& icon = Add<UiImage>(Element("Icon", &item, {16, 16}));

        dropdown = &Add<Dropdown>(rect);
        dropdown->SetTemplate(templateRect);
        dropdown->SetCaptionText(caption);
        dropdown->SetCaptionImage(captionImage);
        dropdown->SetItemText(&label);
        dropdown->SetItemImage(&icon);
        dropdown->onValueChanged.Add([this](int v) { told.push_back(v); });
    }

    // Writes a 4 x 4 opaque white PNG into the test's data folder and loads it as an asset. The
    // fixture owns both asset and sprite; the raw pointer returned is valid only as long as the
    // fixture keeps them.
    Sprite* MakeSprite() {
        const std::vector<uint8_t> texels(4 * 4 * 4, 255);
        const auto file = DataDir() / "Icon.png";
        EXPECT_NE(stbi_write_png(file.c_str(), 4, 4, 4, texels.data(), 4 * 4), 0);
        pixels = std::make_unique<ImageAsset>(file);
        sprite = Sprite::Create(pixels.get());
        return sprite.get();
    }
    // Needs a Text somewhere below the item, since the result of the search is used without a
    // check.
    static std::string LabelOf(const Toggle& item) {
        return item.GetSceneObject().GetComponentInChildren<Text>()->GetText();
    }

    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    UiImage* captionImage = nullptr;
    RectTransform* templateRect = nullptr;
    std::vector<int> told;
    // Declared before the sprite made from it, so the sprite is destroyed first.
    std::unique_ptr<ImageAsset> pixels;
    std::unique_ptr<Sprite> sprite;
};

}  // namespace

TEST_F(DropdownTest, TheValueStaysAnIndexIntoTheOptionsAndTheCaptionShowsIt) {
    // Listens through the second set of callbacks, to show that it receives the same changes as
    // onValueChanged.
    Probe().Listen(dropdown->OnValueChangedCalls());
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
    dropdown->SetValue(3);
    EXPECT_EQ(dropdown->Value(), 0) << "no options: always 0";

    dropdown->AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
    EXPECT_EQ(caption->GetText(), "Low");
    // Past the end, so 5 becomes the last index, 2, and that is also the value reported.
    dropdown->SetValue(5);
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->GetText(), "High");
    dropdown->SetValue(-3);
    dropdown->SetValue(0);
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->GetText(), "Medium");
    // The -3 was clamped to 0 and reported once. The following SetValue(0) changed nothing, and
    // the quiet setter and the call without options reported nothing either.
    EXPECT_EQ(told, (std::vector<int>{2, 0}));
    EXPECT_EQ(Probe().values, (std::vector<float>{2, 0}));

    // Fewer options clamp the value quietly.
    dropdown->SetValueWithoutNotify(2);
    // The value was 2 and only indexes 0 and 1 remain, so it drops to 1 without a notice.
    dropdown->SetOptions({{"Off", nullptr}, {"On", MakeSprite()}});
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(caption->GetText(), "On");
    EXPECT_TRUE(captionImage->Enabled());
    EXPECT_EQ(captionImage->GetSprite(), sprite.get());
    dropdown->SetValue(0);
    EXPECT_FALSE(captionImage->Enabled()) << "an option without a sprite hides the caption's image";

    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
    EXPECT_EQ(told, (std::vector<int>{2, 0, 0}));
}

TEST_F(DropdownTest, AClickShowsOneItemPerOptionFromTheTemplateOverTheRestOfTheCanvas) {
    dropdown->AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
    dropdown->SetValue(1);
    Vector3 templateCorners[4];
    // Taken before the list opens, to compare with the list's own corners later.
    templateRect->GetWorldCorners(templateCorners);

    ClickOn(*dropdown);
    ASSERT_TRUE(dropdown->IsExpanded());
    Canvas::ForceUpdateCanvases();
    const auto& items = dropdown->Items();
    ASSERT_EQ(items.size(), 3u);
    const std::vector<std::string> labels{LabelOf(*items[0]), LabelOf(*items[1]), LabelOf(*items[2])};
    EXPECT_EQ(labels, (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_FALSE(items[0]->IsOn());
    EXPECT_TRUE(items[1]->IsOn());
    // Opening selects the item of the current value, so keyboard or pad navigation starts there.
    EXPECT_EQ(events->CurrentSelectedGameObject(), &items[1]->GetSceneObject());
    // Each item 20 below the one before; the strip grown to hold them.
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_NEAR(ScreenCenter(RectOf(*items[i])).y, 360 - 15 - 4 - 10 - 20.0f * static_cast<float>(i), 1e-3);
    // The first centre is at 360 - 15 - 4 - 10 = 331 and the next two at 311 and 291. The strip
    // grows from 28 by two more items: 28 + 2 * 20 = 68.
    EXPECT_FLOAT_EQ(RectOf(*items[0]).ParentRect()->Size().y, 68);
    // The list is where the template stood, drawn last in the canvas; the template stays hidden.
    SceneObject& list = *RectOf(*items[0]).ParentRect()->GetSceneObject().Parent();
    // The list hangs from the canvas and not from the dropdown, so being the last sibling puts it
    // above everything else there.
    EXPECT_EQ(list.Parent(), &canvas->GetSceneObject());
    EXPECT_EQ(canvas->GetSceneObject().ChildAt(canvas->GetSceneObject().ChildCount() - 1), &list);
    Vector3 listCorners[4];
    list.GetComponent<RectTransform>()->GetWorldCorners(listCorners);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(glm::distance(listCorners[i], templateCorners[i]), 0.0f, 1e-3);
    EXPECT_FALSE(templateRect->GetSceneObject().ActiveSelf());
    EXPECT_EQ(canvas->Graphics().back()->GetSceneObject().Parent(), &items[2]->GetSceneObject());

    // Shown once however often asked.
    dropdown->Show();
    Submit(*dropdown);
    EXPECT_EQ(dropdown->Items().size(), 3u);
}

TEST_F(DropdownTest, ChoosingAnItemSetsTheValueAndHidesTheListAndSoDoesAClickOutside) {
    dropdown->AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
    dropdown->Show();
    ClickOn(*dropdown->Items()[2]);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->GetText(), "High");
    // The selected item goes away with the list, so the selection returns to the dropdown.
    EXPECT_EQ(events->CurrentSelectedGameObject(), &dropdown->GetSceneObject());
    // The list counts as closed at once, but its objects are checked only after a frame. The one
    // child left is the dropdown.
    Step();
    EXPECT_EQ(canvas->GetSceneObject().ChildCount(), 1u) << "list and blocker are gone";

    // Choosing the item that is on changes nothing but closes the list.
    dropdown->Show();
    ClickOn(*dropdown->Items()[2]);
    EXPECT_FALSE(dropdown->IsExpanded());
    // A click on the blocker over the rest of the canvas, a cancel, or the dropdown going away close it.
    Step();
    dropdown->Show();
    // Child 0 is the dropdown and the blocker comes before the list. The Step above has cleared
    // the previous pair, which could otherwise still sit at index 1.
    SceneObject& blocker = *canvas->GetSceneObject().ChildAt(1);
    ClickOn(*blocker.GetComponent<UiImage>());
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->Show();
    Cancel(*dropdown->Items()[0]);
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->Show();
    dropdown->SetEnabled(false);
    EXPECT_FALSE(dropdown->IsExpanded());
    // Only the first choice changed the value; none of the other ways of closing reported
    // anything.
    EXPECT_EQ(told, std::vector<int>{2});
}

TEST_F(DropdownTest, WithoutAUsableTemplateOrWhileNotInteractableNothingIsShown) {
    dropdown->AddOptions(std::vector<std::string>{"Low"});
    dropdown->SetInteractable(false);
    ClickOn(*dropdown);
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->SetInteractable(true);
    dropdown->SetTemplate(nullptr);
    ClickOn(*dropdown);
    EXPECT_FALSE(dropdown->IsExpanded());
    // One error in all for the two refused clicks.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
