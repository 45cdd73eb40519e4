/*
 * Tests how panels stack within a layer, close on the escape key, and present themselves through a
 * canvas group or an animator. Show and Hide change a panel's place in the panel manager's layer
 * lists, and panels that can be escaped also hold a callback in the input manager, so many tests
 * check both. RecordingPanel writes its presentation calls to a list owned by the fixture, which
 * lets a test tell a change of state from a panel actually being presented again.
 */
#include <gmock/gmock.h>

#include "engine/Animation/Animator.h"
#include "engine/Core/Behaviour.h"
#include "engine/Input/Input.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/IWidgetListener.h"
#include "foundation/Input/InputManager.h"
#include "tests/support/EngineTest.h"
#include "ui/Panels/AnimatedPanelUI.h"
#include "ui/Panels/CanvasPanelUI.h"
#include "ui/Panels/PanelManagerUI.h"
#include "ui/Panels/PanelUI.h"

using engine::Object;
using engine::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Records each presentation call with its own name.
class RecordingPanel : public PanelUI {
public:
    explicit RecordingPanel(std::vector<std::string>* lines) : _lines(lines) {}

protected:
    void OnShowPanel(bool show) override { _lines->push_back(Name() + (show ? " shown" : " hidden")); }

private:
    // Borrowed from the fixture, so it must stay alive as long as the panel can be presented.
    std::vector<std::string>* _lines;
};

// Goes on an object below a canvas group and counts how often the group announces a change.
struct GroupListener : engine::Behaviour, engine::IWidgetListener {
    int notices = 0;
    void OnCanvasGroupChanged() override { ++notices; }
};

class PanelTest : public testing_support::EngineTest {
protected:
    // Escapable panels put their callbacks into this manager, so it must be there before any of
    // them is shown.
    void SetUp() override { InputManager::CreateInstance(); }

    // The object stays inactive until the layer and the escape flag are set, so the panel wakes
    // with its final settings.
    RecordingPanel* Make(const char* name, int layer, bool canEscape = false) {
        SceneObject* object = SceneObject::Create(name);
        object->SetActive(false);
        auto* panel = object->AddComponent<RecordingPanel>(&lines);
        panel->SetPanelLayer(layer);
        panel->SetCanEscape(canEscape);
        object->SetActive(true);
        return panel;
    }
    // The press and the release each get a frame, so a second call is seen as a new press and not
    // as a key still held.
    void PressEscape() {
        engine::Input::InjectKey(engine::Key::Escape, true);
        Step();
        engine::Input::InjectKey(engine::Key::Escape, false);
        Step();
    }
    // Active comes first, then visible: (true, false) is a panel that is open but covered by
    // another.
    static std::pair<bool, bool> State(const PanelUI& p) { return {p.IsActive(), p.IsVisible()}; }

    std::vector<std::string> lines;
};

}  // namespace

TEST_F(PanelTest, ALayerShowsOnlyItsTopAndGivesItBackWhenItCloses) {
    RecordingPanel* a = Make("A", 2);
    RecordingPanel* b = Make("B", 2);
    a->Show();
    b->Show();
    EXPECT_EQ(State(*a), std::make_pair(true, false));
    EXPECT_EQ(State(*b), std::make_pair(true, true));
    b->Hide();
    EXPECT_EQ(State(*a), std::make_pair(true, true));
    b->Show();
    // A covered panel hidden leaves the stack; neither it nor the visible top is presented again.
    lines.clear();
    a->Hide();
    EXPECT_THAT(lines, IsEmpty());
    EXPECT_EQ(State(*a), std::make_pair(false, false));
    EXPECT_THAT(PanelManagerUI::Layer(2), ElementsAre(b));
    // A covered panel shown again comes back to the top and covers the one that was there.
    a->Show();
    // From [B, A] this brings B up to give [A, B], and the next line brings A up to give [B, A].
    b->Show();
    a->Show();
    EXPECT_EQ(State(*b), std::make_pair(true, false));
    EXPECT_EQ(PanelManagerUI::Layer(2).back(), a);
}

TEST_F(PanelTest, EscapeClosesTheNewestEscapablePanelFirst) {
    RecordingPanel* a = Make("A", 1, true);
    RecordingPanel* b = Make("B", 1, true);
    InputManager* input = InputManager::Instance();
    a->Show();
    b->Show();
    // One press closes one panel: B goes because it was shown last, and A, uncovered by that,
    // stays open until the second press.
    PressEscape();
    EXPECT_EQ(State(*b), std::make_pair(false, false));
    EXPECT_EQ(State(*a), std::make_pair(true, true));
    PressEscape();
    EXPECT_EQ(State(*a), std::make_pair(false, false));
    EXPECT_EQ(input->EscapeCallbacksCount(), 0);

    a->Show();
    b->Show();
    // Hides the older, covered panel directly. Its callback has to go too, even though it is not
    // the newest, or the next escape press could be spent on a panel already closed.
    a->Hide();
    EXPECT_EQ(input->EscapeCallbacksCount(), 1);
    PressEscape();
    EXPECT_EQ(State(*b), std::make_pair(false, false));
}

TEST_F(PanelTest, FreeAndOutsideLayersStackOnlyWhereTheyShould) {
    RecordingPanel* page = Make("Page", 0);
    // Overlay and Popup share the free index and differ only in whether they can be escaped, which
    // decides whether the panel is entered in list 0.
    RecordingPanel* overlay = Make("Overlay", PanelManagerUI::FREE_PANEL_INDEX);
    RecordingPanel* popup = Make("Popup", PanelManagerUI::FREE_PANEL_INDEX, true);
    RecordingPanel* outside = Make("Outside", 9);
    RecordingPanel* negative = Make("Negative", -3);
    page->Show();
    overlay->Show();
    outside->Show();
    EXPECT_THAT(PanelManagerUI::Layer(0), ElementsAre(page));
    EXPECT_EQ(InputManager::Instance()->EscapeCallbacksCount(), 0);
    EXPECT_TRUE(overlay->IsVisible());
    EXPECT_TRUE(outside->IsVisible());

    // The escapable overlay shares list 0 but neither covers nor re-shows the page.
    popup->Show();
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(InputManager::Instance()->EscapeCallbacksCount(), 1);
    lines.clear();
    popup->Hide();
    // A "Page shown" line here would mean that the page was presented again as if the popup had
    // covered it.
    EXPECT_THAT(lines, ElementsAre("Popup hidden"));
    // Any other negative layer is stacked in list 0 and covers the page.
    negative->Show();
    EXPECT_FALSE(page->IsVisible());
    EXPECT_THAT(PanelManagerUI::Layer(0), ElementsAre(page, negative));
    // Overlay never entered list 0, yet hiding it must still take it off the screen.
    overlay->Hide();
    outside->Hide();
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_FALSE(outside->IsVisible());
}

TEST_F(PanelTest, ToggledFollowsTheActiveStateOnceAndNullPanelsAreRefused) {
    RecordingPanel* a = Make("A", 3);
    std::vector<bool> toggled;
    a->PanelToggled().Add([&](bool show) { toggled.push_back(show); });
    a->Show();
    // Showing an active panel or hiding an inactive one raises nothing, so the four calls give two
    // notices.
    a->Show();
    a->Hide();
    a->Hide();
    EXPECT_THAT(toggled, ElementsAre(true, false));
    // A null panel is turned away with an error in the log, and the call returns normally.
    PanelManagerUI::ShowPanel(nullptr);
    PanelManagerUI::HidePanel(nullptr);
    EXPECT_TRUE(log.Contains("Cannot show a null panel.", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Cannot hide a null panel.", engine::LogLevel::Error));
}

TEST_F(PanelTest, ADestroyedPanelLeavesBothStacksWithoutPresentingAndGivesTheLayerBack) {
    RecordingPanel* a = Make("A", 4);
    RecordingPanel* b = Make("B", 4, true);
    a->Show();
    b->Show();
    lines.clear();
    // B is on top of its layer and can be escaped, so it has an entry in both stacks. Only A's
    // line may follow: a "B hidden" would mean that a panel being destroyed was still asked to
    // present itself.
    Object::DestroyImmediate(&b->GetSceneObject());
    EXPECT_THAT(lines, ElementsAre("A shown"));
    EXPECT_THAT(PanelManagerUI::Layer(4), ElementsAre(a));
    EXPECT_EQ(InputManager::Instance()->EscapeCallbacksCount(), 0);
}

TEST_F(PanelTest, ACanvasPanelPresentsOnlyWhatItsModeNames) {
    SceneObject* object = SceneObject::Create("Menu");
    object->SetActive(false);
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* panel = object->AddComponent<CanvasPanelUI>();
    panel->SetCanvasShowMode(CanvasPanelUI::CanvasShowMode::AlphaToOne);
    panel->SetPanelLayer(5);
    object->SetActive(true);
    // Waking alone puts the group into its hidden state, before any call to Show or Hide.
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->Interactable());
    panel->Show();
    EXPECT_EQ(group->Alpha(), 1.0f);
    // This mode drives the alpha only, so the shown panel still takes no input.
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());

    // Presenting everything tells the widgets below once per show or hide.
    SceneObject* full = SceneObject::Create("Full");
    full->SetActive(false);
    auto* fullGroup = full->AddComponent<engine::CanvasGroup>();
    auto* fullPanel = full->AddComponent<CanvasPanelUI>();
    // No show mode is set for this panel, so it runs with the default, which drives the alpha and
    // both flags.
    fullPanel->SetPanelLayer(6);
    auto* listener = SceneObject::Create("Below", &full->GetTransform())->AddComponent<GroupListener>();
    full->SetActive(true);
    // Building and activating the hierarchy may already have sent notices, so the count starts
    // afresh here.
    listener->notices = 0;
    fullPanel->Show();
    // Alpha and both flags change in this one call, yet the widgets below hear of it once, so the
    // three must be applied together.
    EXPECT_EQ(listener->notices, 1);
    EXPECT_EQ(fullGroup->Alpha(), 1.0f);
    EXPECT_TRUE(fullGroup->Interactable());
    EXPECT_TRUE(fullGroup->BlocksRaycasts());
    fullPanel->Hide();
    EXPECT_EQ(listener->notices, 2);
    EXPECT_EQ(fullGroup->Alpha(), 0.0f);
    EXPECT_FALSE(fullGroup->Interactable());
    EXPECT_FALSE(fullGroup->BlocksRaycasts());
}

TEST_F(PanelTest, AnAnimatedPanelSwitchesItsAnimatorOffASecondAfterAHideUnlessShownAgain) {
    SceneObject* object = SceneObject::Create("Wheel");
    object->SetActive(false);
    object->AddComponent<engine::CanvasGroup>();
    auto* animator = object->AddComponent<engine::Animator>();
    auto* panel = object->AddComponent<AnimatedPanelUI>();
    panel->SetPanelLayer(6);
    object->SetActive(true);
    // Waking prepares the animator: it is off until the first show, fires no events, and keeps its
    // state while disabled, so that switching it off after a hide does not reset it.
    EXPECT_FALSE(animator->Enabled());
    EXPECT_FALSE(animator->FireEvents());
    EXPECT_TRUE(animator->KeepAnimatorStateOnDisable());
    EXPECT_FLOAT_EQ(animator->GetFloat("Show Speed"), 1.0f);
    panel->Show();
    EXPECT_TRUE(animator->Enabled());
    EXPECT_TRUE(animator->GetBool(engine::Animator::StringToHash("Show")));
    panel->Hide();
    // The hide would switch the animator off 1 s after it. The show at 0.5 s must cancel that: the
    // check comes at 0.5 + 1.0 = 1.5 s, well past that moment, and the animator is still on.
    Simulate(0.5f);
    panel->Show();
    Simulate(1.0f);
    EXPECT_TRUE(animator->Enabled());
    panel->Hide();
    // Just over the one-second delay, this time with no show in between.
    Simulate(1.1f);
    EXPECT_FALSE(animator->Enabled());
}
