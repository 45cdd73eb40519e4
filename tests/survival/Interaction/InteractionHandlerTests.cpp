/*
 * Walks a player's view past crates frame by frame and checks which hover, use, progress and sound
 * reports an interaction handler gives, and in what order. The handler's events and the crates'
 * events append to one shared list of lines, so their order relative to each other is checked too;
 * progress values go to a list of their own. A test first builds the player, then places crates,
 * switches the handler on and steps frames. Building comes first because the other helpers use the
 * view and handler it creates. Tests clear the lists just before the action they examine, so that
 * set-up reports don't count.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "character/Character/Character.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Input/TouchControls.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/MeshRenderer.h"
#include "survival/Interaction/FPSInteractionInput.h"
#include "survival/Interaction/Interactable.h"
#include "survival/Interaction/InteractionHandler.h"
#include "survival/Interaction/TriggerInteractable.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"

using engine::SceneObject;
using engine::TouchControls;
using engine::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// One physics step per frame.
constexpr float STEP = 0.02f;

using Looker = testing_support::PointCharacter;

// The character's audio player; counts what the handler plays at the hands.
class HandsAudio final : public engine::Behaviour, public IAudioPlayer {
public:
    void Play(engine::AudioClip*, BodyPoint point, float, float) override {
        // The comparison adds 1 for a sound at the hands and 0 for one at another body point.
        plays += point == BodyPoint::Hands;
    }
    void PlayDelayed(engine::AudioClip*, BodyPoint, float, float, float) override {}
    int StartLoop(engine::AudioClip*, BodyPoint, float, float, float) override { return -1; }
    bool IsLoopPlaying(int) const override { return false; }
    void StopLoop(int& id) override { id = -1; }
    int plays = 0;
};

// A player at the origin looking along +Z, and crates two metres ahead of it at chosen x positions; the
// view moves sideways to look at one or another.
class InteractionRig : public testing_support::EngineTest {
protected:
    // Key state lives in static functions, not in the rig. Several tests end with the key still
    // down, which would otherwise carry over into the next test.
    void TearDown() override {
        TouchControls::ReleaseAll();
        EngineTest::TearDown();
    }
    void Build(bool withInput = false) {
        player = SceneObject::Create("Player");
        // The player stays inactive while its components are added and wired, so the view, the
        // failed sound and the listeners are in place before it is switched on and runs its first
        // frame.
        player->SetActive(false);
        player->AddComponent<Looker>();
        audio = player->AddComponent<HandsAudio>();
        // The player's own body: on the interactable layer and in the ray's way, yet never hovered.
        SceneObject* body = SceneObject::Create("Body", &player->GetTransform());
        // The same layer as the crates. The body spans z 0.4 to 0.6 and x -2 to 2, so with the
        // view at x 0 it lies between the view and a crate's front face at z 1.5.
        body->SetLayer(9);
        body->GetTransform().SetPosition({0, 0, 0.5f});
        body->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 0.2f});
        body->AddComponent<Interactable>();
        view = SceneObject::Create("View", &player->GetTransform());
        handler = view->AddComponent<InteractionHandler>();
        handler->SetView(&view->GetTransform());
        handler->SetFailedAudio(failed.get());
        handler->HoverableInViewChanged.Add(
            [this](IHoverable* h) { lines.push_back("view " + (h ? h->GetSceneObject().Name() : "none")); });
        handler->InteractProgressChanged.Add([this](float p) { progress.push_back(p); });
        handler->InteractionEnabledChanged.Add([this](bool on) { lines.push_back(on ? "on" : "off"); });
        if (withInput) {
            input = player->AddComponent<FPSInteractionInput>();
            // Manual mode leaves enabling to the tests, which call SetEnabled themselves.
            input->SetEnableMode(InputEnableMode::Manual);
        }
        player->SetActive(true);
        Frames(1);
    }
    // A crate of the default size at x covers x - 0.5 to x + 0.5, so crates at 0 and 3 leave a gap
    // and a view at 10 sees neither. Without a hold argument the duration is 0.
    Interactable& Crate(const char* name, float x, float hold = 0.0f, Vector3 size = {1, 1, 1}) {
        SceneObject* object = SceneObject::Create(name);
        object->SetLayer(9);
        object->GetTransform().SetPosition({x, 0, 2});
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        auto* crate = object->AddComponent<Interactable>();
        crate->SetHoldDuration(hold);
        crate->HoverStarted.Add([this](IHoverable& h, ICharacter&) { lines.push_back("start " + Name(h)); });
        crate->HoverEnded.Add([this](IHoverable& h, ICharacter&) { lines.push_back("end " + Name(h)); });
        crate->Interacted.Add([this](IInteractable& i, ICharacter&) { lines.push_back("use " + Name(i)); });
        return *crate;
    }
    static std::string Name(ISceneBehaviour& b) { return b.GetSceneObject().Name(); }
    // The player stands at the origin, so the local x is also the world x of the ray.
    void Look(float x) { view->GetTransform().SetLocalPosition({x, 0, 0}); }
    void Frames(int n) { Step(n, STEP); }
    // The frame after the switch gives the handler the chance to query, so a crate in view is
    // already hovered when this returns.
    void Switch(bool on) {
        handler->SetInteractionEnabled(on);
        Frames(1);
    }
    // The use key goes down (or up) at the start of the next frame.
    void Key(bool down) {
        TouchControls::SetKey("E", down);
        Frames(1);
    }

    SceneObject* player = nullptr;
    SceneObject* view = nullptr;
    InteractionHandler* handler = nullptr;
    FPSInteractionInput* input = nullptr;
    HandsAudio* audio = nullptr;
    // The handler gets a raw pointer to this; the rig keeps ownership.
    std::unique_ptr<AudioDataSO> failed = std::make_unique<AudioDataSO>();
    std::vector<std::string> lines;
    std::vector<float> progress;
};

TEST_F(InteractionRig, TheHandlerIsCreatedOffAndReportsOnlyRealChangesOfItsSwitch) {
    Build();
    Crate("Crate", 0);
    Frames(3);
    EXPECT_FALSE(handler->InteractionEnabled());
    EXPECT_EQ(handler->Hoverable(), nullptr) << "off: no query";
    // Already off, so this must add no line; the second switch-on below must add none either.
    handler->SetInteractionEnabled(false);
    Switch(true);
    handler->SetInteractionEnabled(true);
    EXPECT_THAT(lines, ElementsAre("on", "view Crate", "start Crate"));
}

TEST_F(InteractionRig, MovingTheViewEndsTheOldHoverBeforeTheNewOneAndEmptySpaceReportsOnce) {
    Build();
    Crate("Left", 0, 2.0f);
    Crate("Right", 3);
    Switch(true);
    handler->StartInteraction();  // a hold runs on Left
    Frames(2);
    // Drops the hover lines and the progress of the hold so far, leaving the cancelling report as
    // the one value expected below.
    lines.clear();
    progress.clear();

    Look(3);
    Frames(1);
    EXPECT_THAT(lines, ElementsAre("end Left", "view Right", "start Right"));
    EXPECT_THAT(progress, ElementsAre(0.0f)) << "the running hold was cancelled between end and view";

    lines.clear();
    Look(10);
    // Three frames of empty space, yet one "view none": the report comes with the change, not with
    // the frame.
    Frames(3);
    EXPECT_THAT(lines, ElementsAre("end Right", "view none"));
    progress.clear();
    Look(3);
    Frames(1);
    // The crate at 3 covers x 2.5 to 3.5, so 3.2 still hits it and the hover must neither end nor
    // restart.
    Look(3.2f);  // the same collider: nothing changes
    Frames(2);
    EXPECT_THAT(progress, IsEmpty()) << "no interaction ran, so no progress report";
    EXPECT_EQ(Name(*handler->Hoverable()), "Right");
}

TEST_F(InteractionRig, AHoldReportsProgressEveryFrameThenUsesOnceAndAnEarlyStopCancels) {
    Build();
    Crate("Log pile", 0, 2.0f);
    Switch(true);
    lines.clear();
    handler->StartInteraction();
    EXPECT_NEAR(progress.front(), 0.0f, 1e-5f) << "the first report comes with the start";
    handler->StartInteraction();  // ignored while it runs
    // Two seconds at 0.02 s are 100 frames. After 99 the use must not have come; the two frames
    // that follow leave room for rounding in the summed time.
    Frames(99);
    EXPECT_THAT(lines, IsEmpty());
    Frames(2);
    EXPECT_THAT(lines, ElementsAre("use Log pile"));
    ASSERT_GE(progress.size(), 100u);
    EXPECT_EQ(progress.back(), 0.0f) << "idle again";
    // The last entry is the reset to 0, so the one before it is the final progress of the hold. A
    // frame adds 0.02 / 2 = 0.01, so it may pass 1 by about one such step.
    const float last = progress[progress.size() - 2];
    EXPECT_GE(last, 1.0f);
    EXPECT_LT(last, 1.02f);
    // Leaves out the closing 0. Had the second start above restarted the hold, another 0 would
    // stand in the middle and break the strict rise.
    for (size_t i = 1; i + 1 < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);

    lines.clear();
    progress.clear();
    handler->StartInteraction();
    // Half of the 100 frames, so the stop comes at a progress of about 0.5.
    Frames(50);
    handler->StopInteraction();
    EXPECT_EQ(progress.back(), 0.0f);
    EXPECT_EQ(handler->InteractProgress(), 0.0f);
    // Long enough for a whole new hold, so one that had merely been paused or restarted would show
    // up as a use.
    Frames(100);
    EXPECT_THAT(lines, IsEmpty()) << "cancelled: never used";
    const size_t reports = progress.size();
    handler->StopInteraction();
    EXPECT_EQ(progress.size(), reports) << "a stop without an interaction does nothing";
}

TEST_F(InteractionRig, TheUseKeyUsesAtOnceOnlyOncePerPressAndCancelsAHoldOnRelease) {
    Build(true);
    // This hold is shorter than one frame. The second press is checked after a single frame, so
    // the use has to come in the frame of the press.
    Crate("Berry bush", 0, 0.01f);
    Crate("Tent", 3, 1.0f);
    input->SetEnabled(true);
    // One frame for the delayed switch-on and one to spare, so the bush is hovered before the
    // lines are cleared.
    Frames(2);
    ASSERT_TRUE(handler->InteractionEnabled()) << "switched on one frame after the input";
    lines.clear();

    Key(true);
    Frames(30);
    Key(false);
    Key(true);
    EXPECT_THAT(lines, ElementsAre("use Berry bush", "use Berry bush")) << "once per press";
    // Without this release the next key-down would not be a new press.
    Key(false);

    Look(3);
    Frames(1);
    lines.clear();
    progress.clear();
    Key(true);
    // The tent needs 50 frames. About 20 pass before the release, and the 60 after it would
    // complete the hold if the release had not cancelled it.
    Frames(20);
    Key(false);
    Frames(60);
    EXPECT_THAT(lines, IsEmpty()) << "let go of before the hold was over";
    EXPECT_EQ(progress.back(), 0.0f);
    Key(true);
    Frames(60);
    EXPECT_THAT(lines, ElementsAre("use Tent"));
}

TEST_F(InteractionRig, ARefusedUsePlaysTheFailedSoundSubjectToItsCooldown) {
    Build();
    Interactable& off = Crate("Locked", 0);
    TriggerInteractable* plate = nullptr;
    {
        // Built by hand because Crate would add a plain Interactable; layer and distance match, so
        // the view at x 3 looks at it.
        SceneObject* object = SceneObject::Create("Plate");
        object->SetLayer(9);
        object->GetTransform().SetPosition({3, 0, 2});
        object->AddComponent<engine::BoxCollider>();
        plate = object->AddComponent<TriggerInteractable>();
    }
    Switch(true);
    struct Case {
        float look;
        const char* what;
    };
    // The disabled case comes last because nothing enables that crate again. It is also disabled
    // after the look, since a crate disabled beforehand would not become hovered.
    for (const Case& c :
         {Case{10, "nothing in view"}, Case{3, "a trigger interactable"}, Case{0, "disabled"}}) {
        Look(c.look);
        Simulate(0.2f, STEP);                    // past the 0.15 s cooldown of the case before
        if (c.look == 0) off.SetEnabled(false);  // while hovered: it stays hovered, but refuses
        audio->plays = 0;
        // Both calls fall in the same frame, with no time between them for the cooldown to pass.
        handler->StartInteraction();
        handler->StartInteraction();
        EXPECT_EQ(audio->plays, 1) << c.what << ": the second press falls into the cooldown";
        Simulate(0.2f, STEP);  // past the 0.15 s cooldown
        handler->StartInteraction();
        EXPECT_EQ(audio->plays, 2) << c.what;
    }
    EXPECT_EQ(Name(*handler->Hoverable()), "Locked");
    EXPECT_THAT(lines, testing::Not(testing::Contains("use Locked")));
    (void)plate;
}

TEST_F(InteractionRig, AHeldUseOfAnInteractableSwitchedOffIsRefusedWhicheverComesFirst) {
    Build();
    Interactable& chest = Crate("Chest", 0, 1.0f);
    Switch(true);
    struct Case {
        const char* when;
        // Negative means disabled before the start; otherwise the number of frames the hold runs
        // first.
        int framesBeforeDisable;
    };
    // 50 frames of 0.02 s make the whole one-second hold.
    for (const Case& c :
         {Case{"before the hold", -1}, Case{"during the hold", 20}, Case{"at its last frame", 49}}) {
        SCOPED_TRACE(c.when);
        // The case before left the chest disabled.
        chest.SetEnabled(true);
        Simulate(0.2f, STEP);  // past the refusal sound's cooldown
        lines.clear();
        audio->plays = 0;
        if (c.framesBeforeDisable < 0) chest.SetEnabled(false);
        handler->StartInteraction();
        if (c.framesBeforeDisable >= 0) {
            Frames(c.framesBeforeDisable);
            EXPECT_EQ(audio->plays, 0);
            chest.SetEnabled(false);
        }
        // More than the full 50 frames, so a hold that ignored the disabling would end in a use.
        // Exactly one failed sound is expected, whether the refusal comes at the start or later.
        Frames(60);
        EXPECT_THAT(lines, testing::Not(testing::Contains("use Chest")));
        EXPECT_EQ(audio->plays, 1);
        EXPECT_EQ(handler->InteractProgress(), 0.0f);
    }

    // Switched on again before the hold is over, it is used.
    chest.SetEnabled(true);
    lines.clear();
    // The chest is off from frame 20 to frame 30 of a 50-frame hold and on again at its end. That
    // it is still used shows that a passing disable does not cancel the hold.
    handler->StartInteraction();
    Frames(20);
    chest.SetEnabled(false);
    Frames(10);
    chest.SetEnabled(true);
    Frames(30);
    EXPECT_THAT(lines, ElementsAre("use Chest"));
}

TEST_F(InteractionRig, ADisabledHoverableIsNotHoveredUntilItIsEnabledInView) {
    Build();
    Interactable& crate = Crate("Crate", 0);
    crate.SetEnabled(false);
    Switch(true);
    Frames(2);
    EXPECT_EQ(handler->Hoverable(), nullptr);
    // The view does not move, so the handler has to notice the enabling on a collider that was in
    // front of it all along.
    crate.SetEnabled(true);
    Frames(1);
    EXPECT_THAT(lines, ElementsAre("on", "view Crate", "start Crate"));
}

TEST_F(InteractionRig, OnlyARadiusAboveAMillimetreCatchesAThinObjectBesideTheRay) {
    Build();
    // The stick covers x 0.125 to 0.175: a ray at x 0 misses it, while a radius of 0.2 reaches it.
    Crate("Stick", 0.15f, 0, {0.05f, 0.05f, 1});
    Switch(true);
    // 0.001 is the limit itself and must still act as a plain ray. The closing 0 shows that a
    // radius can be taken back.
    for (float radius : {0.0f, 0.001f, 0.2f, 0.0f}) {
        handler->SetRadius(radius);
        // Looking away first drops the hover, so the next result comes from the new radius and not
        // from the round before.
        Look(10);
        Frames(1);
        Look(0);
        Frames(1);
        EXPECT_EQ(handler->Hoverable() != nullptr, radius > 0.001f) << radius;
    }
}

TEST_F(InteractionRig, ADestroyedHoveredObjectIsReportedGoneAndEndsTheInteraction) {
    Build();
    Interactable& crate = Crate("Apple", 0);
    Switch(true);
    handler->StartInteraction();
    lines.clear();
    SceneObject::Destroy(&crate.GetSceneObject());
    Frames(2);
    // No "end Apple" is expected: the destroyed crate reports nothing more, and the handler alone
    // announces the loss. The crate reference must not be used from here on.
    EXPECT_THAT(lines, ElementsAre("view none"));
    EXPECT_EQ(progress.back(), 0.0f) << "the interaction ended with the object";
}

TEST_F(InteractionRig, TheSampleChestIsHoveredAndSearchedAfterItsHold) {
    Build();
    auto* shipped = engine::Resources::Load<engine::Template>("Samples/Interactables/SupplyChest");
    ASSERT_NE(shipped, nullptr);
    SceneObject* chest = engine::Instantiate(*shipped);
    chest->GetTransform().SetPosition({0, 0, 2});
    auto* interactable = chest->GetComponent<IHoverableInteractable>();
    interactable->Interacted.Add([this](IInteractable&, ICharacter&) { lines.push_back("searched"); });
    Switch(true);
    ASSERT_EQ(handler->Hoverable(), interactable);
    // Rounded because a float quotient can land just below the whole number: 49.9999 would be cut
    // to 49.
    const int holdFrames = static_cast<int>(std::lround(interactable->HoldDuration() / STEP));
    ASSERT_GT(holdFrames, 1) << "searched with a hold, not at a touch";
    handler->StartInteraction();
    Frames(holdFrames - 1);
    // The list also holds the handler's own lines, so this looks for one entry rather than
    // comparing the whole list.
    EXPECT_THAT(lines, testing::Not(testing::Contains("searched")));
    Frames(2);
    EXPECT_THAT(lines, testing::Contains("searched"));
    EXPECT_NE(engine::Resources::Load<engine::Template>("Samples/Interactables/Doormat"), nullptr);
}

// ---- switching off ----

TEST_F(InteractionRig, SwitchingTheHandlerOffEndsTheHoverAndItsHighlightAndHoversAgainWhenOn) {
    Build();
    Interactable& crate = Crate("Crate", 0, 2.0f);
    auto* renderer = crate.GetSceneObject().AddComponent<engine::MeshRenderer>();
    auto wood = engine::Material::Create("Wood");
    auto outline = engine::Material::Create("Outline");
    renderer->SetSharedMaterials({wood.get()});
    auto* effect = crate.GetSceneObject().AddComponent<MaterialEffect>();
    effect->SetRenderers({renderer});
    auto glow = std::make_unique<MaterialEffectSO>();
    glow->SetMaterial(outline.get());
    effect->SetDefaultEffect(glow.get());
    crate.SetMaterialEffect(effect);

    Switch(true);
    ASSERT_NE(effect->ActiveEffect(), nullptr);
    // Starts a two-second hold, so that switching off has something to cancel.
    handler->StartInteraction();
    lines.clear();
    progress.clear();
    Switch(false);
    // The hover is undone before the switch itself is reported, so a listener to "off" finds
    // nothing hovered.
    EXPECT_THAT(lines, ElementsAre("end Crate", "view none", "off"));
    EXPECT_THAT(progress, ElementsAre(0.0f));
    EXPECT_EQ(handler->Hoverable(), nullptr);
    EXPECT_EQ(effect->ActiveEffect(), nullptr) << "no highlight left behind";
    EXPECT_EQ(renderer->SharedMaterials().size(), 1u);

    lines.clear();
    Switch(true);
    EXPECT_THAT(lines, ElementsAre("on", "view Crate", "start Crate")) << "the same collider, hovered afresh";
    EXPECT_NE(effect->ActiveEffect(), nullptr);
}

TEST_F(InteractionRig, TheInputRunsOneRoutineThatIgnoresTheKeyWhileDisabled) {
    Build(true);
    Crate("Crate", 0);
    for (int i = 0; i < 5; ++i) {
        input->SetEnabled(true);
        Frames(2);
        input->SetEnabled(false);
        Frames(1);
    }
    EXPECT_EQ(input->RunningRoutineCount(), 1u) << "one polling routine, however often it was enabled";
    EXPECT_FALSE(handler->InteractionEnabled());
    lines.clear();
    audio->plays = 0;
    Key(true);
    Frames(5);
    EXPECT_THAT(lines, IsEmpty()) << "disabled: the key does nothing";
    // Not even the failed sound plays.
    EXPECT_EQ(audio->plays, 0);
    Key(false);

    input->SetEnabled(true);
    Frames(2);
    lines.clear();
    Key(true);
    EXPECT_THAT(lines, ElementsAre("use Crate"));
}

TEST_F(InteractionRig, ADisableBeforeTheNextFrameCancelsThePendingSwitchOn) {
    Build(true);
    Crate("Crate", 0);
    // One full on-and-off cycle first, so the case below runs on an input that has been in use,
    // not on a fresh one.
    input->SetEnabled(true);
    Frames(2);
    input->SetEnabled(false);
    Frames(1);
    lines.clear();

    input->SetEnabled(true);   // the switch-on is due next frame...
    input->SetEnabled(false);  // ...but the input went off first
    // Longer than the one-frame delay, so a switch-on that was still pending would have happened.
    // No line at all is expected, not even an "on" followed by an "off".
    Frames(3);
    EXPECT_FALSE(handler->InteractionEnabled());
    EXPECT_EQ(handler->Hoverable(), nullptr);
    EXPECT_THAT(lines, IsEmpty());
}

}  // namespace
