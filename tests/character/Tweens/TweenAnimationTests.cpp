/*
 * Checks how a tween sequence read from content plays on copies of a template. Each test stores a
 * small JSON template, instantiates it, advances the engine by fixed frames and compares the
 * transforms with values worked out by hand. Several tests also follow two counts: the tweens held
 * by the sequence's entries, and the idle Vector3 tweens in the shared pool. Together they show
 * whether a tween was taken, kept or given back. The idle count covers the whole pool, so a test
 * samples it first and then expects a difference from that sample.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "character/Tweens/TransformTweens.h"
#include "character/Tweens/TweenAnimation.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Content/TreeBuilder.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "foundation/Utilities/DravonUtils.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTest.h"

using engine::LogLevel;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Frames of an eighth of a second add up exactly: a 1 s tween is halfway after four of them.
constexpr float EIGHTH = 0.125f;

// The icon slides from where it is to x = 8 while the panel grows from nothing to twice its size.
const char* SLIDE_AND_GROW = R"(
    {"$type": "LocalPositionTween", "_component": {"object": "Icon"}, "_valueTo": [8, 0, 0]},
    {"$type": "LocalScaleTween", "_component": {"object": ""}, "_fromIsCurrent": false,
     "_valueFrom": [0, 0, 0], "_valueTo": [2, 2, 2], "_easeType": 22})";

// Helpers that turn tween JSON into a live panel and look inside it. Animation and Icon
// dereference what they find without a check, so they need a panel that has its component and
// still has a child called Icon.
class TweenAnimationTest : public testing_support::EngineTest {
protected:
    // A panel with an icon below it, whose animation plays the given tweens.
    SceneObject* Panel(const std::string& tweens, const std::string& more = R"("_playOnEnable": true)") {
        // The counter is raised before use, so the first panel of a test is UI/Panel1 and the
        // second UI/Panel2. GoogleTest builds a new fixture for each test, which restarts the
        // numbering; tests that name UI/Panel1 rely on that.
        const std::string path = "UI/Panel" + std::to_string(++_templates);
        content.Resource(path, R"({"$type": "Template", "root": {"name": "Panel",
            "components": [{"$type": "TweenAnimation", )" + more + R"(, "_tweenSequence": {"_tweens": [)" + tweens +
                                   R"(]}}], "children": [{"name": "Icon"}]}})");
        engine::Template* panel = engine::Resources::Load<engine::Template>(path);
        return panel ? engine::Instantiate(*panel) : nullptr;
    }
    static TweenAnimation& Animation(SceneObject& panel) { return *panel.GetComponent<TweenAnimation>(); }
    static engine::Transform& Icon(SceneObject& panel) { return *panel.GetTransform().Find("Icon"); }
    static size_t Idle() { return Tweens::Pool().IdleCount<Vector3>(); }
    // Counts the entries that hold a tween at the moment. An empty entry adds nothing, since the
    // && stops before the cast. The cast is unchecked, so each entry that is not empty must be a
    // TransformTween.
    static size_t Out(SceneObject& panel) {
        size_t out = 0;
        for (const auto& tween : Animation(panel).Sequence().Entries())
            out += tween && static_cast<TransformTween&>(*tween).Tween() != nullptr;
        return out;
    }

    ContentFolder content;

private:
    int _templates = 0;
};

TEST_F(TweenAnimationTest, ReadFromContentEachCopyAnimatesItsOwnObjectsAndWritesBackTheSame) {
    SceneObject* first = Panel(SLIDE_AND_GROW);
    SceneObject* second = Panel(SLIDE_AND_GROW);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto& entries = Animation(*first).Sequence().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(dynamic_cast<LocalPositionTween*>(entries[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<LocalScaleTween*>(entries[1].get()), nullptr);

    // Both panels began to play when they were instantiated, so 0.5 s takes each icon from 0 to 4
    // on its way to 8. If the copies shared one set of object references, one of the panels would
    // stay still.
    Step(4, EIGHTH);
    for (SceneObject* panel : {first, second}) {
        EXPECT_FLOAT_EQ(Icon(*panel).LocalPosition().x, 4.0f);
        EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 1.0f);  // halfway of a quad in-out
    }
    // This is the tree the copies were made from. A tween still bound to the template's objects
    // would have moved these instead of the copy's.
    SceneObject& original = *engine::Resources::Load<engine::Template>("UI/Panel1")->Root();
    EXPECT_EQ(original.GetTransform().LocalScale(), Vector3(1, 1, 1));  // the template itself never moves
    EXPECT_EQ(Icon(original).LocalPosition(), Vector3(0, 0, 0));

    // The live copy is written after half a second of play: its reference must come out as the
    // path Icon again and the ease as the number it was read from.
    const nlohmann::json written = engine::TreeBuilder::Write(*first);
    const nlohmann::json& tweens = written["components"][0]["_tweenSequence"]["_tweens"];
    ASSERT_EQ(tweens.size(), 2u);
    EXPECT_EQ(tweens[0]["$type"], "LocalPositionTween");
    EXPECT_EQ(tweens[0]["_component"]["object"], "Icon");
    EXPECT_EQ(tweens[1]["_easeType"], 22);
}

TEST_F(TweenAnimationTest, DisablingStopsAndGivesTheTweensBackEnablingStartsAfreshFromWhereThingsAre) {
    SceneObject* panel = Panel(SLIDE_AND_GROW);
    Step(4, EIGHTH);
    EXPECT_EQ(Out(*panel), 2u);
    // Sampled while both tweens are out, so giving them back shows as exactly two more idle ones.
    // Position and scale both use Vector3 tweens and therefore share this count.
    const size_t idle = Idle();
    Animation(*panel).SetEnabled(false);
    EXPECT_EQ(Out(*panel), 0u);
    EXPECT_EQ(Idle(), idle + 2);
    // A tween still being driven would carry the icon from 4 to 6 in these two frames.
    Step(2, EIGHTH);
    EXPECT_FLOAT_EQ(Icon(*panel).LocalPosition().x, 4.0f);

    Animation(*panel).SetEnabled(true);
    // No frame has run since enabling, so the 0 comes from the start itself: playing writes the
    // first value at once. The scale tween sets _fromIsCurrent to false, while the icon's tween
    // leaves it out and starts from the object's own position.
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 0.0f);  // from its configured start
    Step(4, EIGHTH);
    EXPECT_FLOAT_EQ(Icon(*panel).LocalPosition().x, 6.0f);  // from 4, where it was
    // That makes nine frames since enabling. The eighth lands exactly on 1 s, and the ninth
    // completes the tweens and lets them go back.
    Step(5, EIGHTH);
    EXPECT_FLOAT_EQ(Icon(*panel).LocalPosition().x, 8.0f);
    EXPECT_EQ(Out(*panel), 0u);
}

TEST_F(TweenAnimationTest, OutsidePlayModeItPlaysAndCancelsNothing) {
    // This has to come before Panel: the panel plays as soon as it is enabled, so switching
    // afterwards would let the tweens start.
    DravonUtils::SetIsPlayMode(false);
    SceneObject* panel = Panel(SLIDE_AND_GROW);
    Step(4, EIGHTH);
    EXPECT_EQ(Out(*panel), 0u);
    EXPECT_FLOAT_EQ(Icon(*panel).LocalPosition().x, 0.0f);
    Animation(*panel).PlayAnimation();
    EXPECT_EQ(Out(*panel), 0u);

    // Played in play mode, then left: outside it a cancel leaves the tweens running.
    DravonUtils::SetIsPlayMode(true);
    Animation(*panel).PlayAnimation();
    DravonUtils::SetIsPlayMode(false);
    // Cancelling and disabling are both tried, since either one stops the sequence in play mode.
    // The last cancel, back in play mode, works although the component is disabled by then.
    Animation(*panel).CancelAnimation();
    Animation(*panel).SetEnabled(false);
    EXPECT_EQ(Out(*panel), 2u);
    DravonUtils::SetIsPlayMode(true);
    Animation(*panel).CancelAnimation();
    EXPECT_EQ(Out(*panel), 0u);
}

TEST_F(TweenAnimationTest, PlayedAgainMidWayTheSequenceRestartsFromTheCurrentValues) {
    SceneObject* panel = Panel(SLIDE_AND_GROW, R"("_playOnEnable": false)");
    Animation(*panel).PlayAnimation();
    Step(4, EIGHTH);
    // Two replays in a row must not pile up: two tweens are held and two are driven, not six. The
    // icon restarts at 4 and heads for 8, so it is at 6 after another 0.5 s; without a restart it
    // would already be at 8.
    Animation(*panel).PlayAnimation();
    Animation(*panel).PlayAnimation();
    EXPECT_EQ(Out(*panel), 2u);
    EXPECT_EQ(Tweens::SceneTweenHandler()->ActiveCount(), 2u);
    Step(4, EIGHTH);
    EXPECT_FLOAT_EQ(Icon(*panel).LocalPosition().x, 6.0f);
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 1.0f);
    Step(5, EIGHTH);
    EXPECT_FLOAT_EQ(Icon(*panel).LocalPosition().x, 8.0f);
    EXPECT_EQ(Out(*panel), 0u);
}

TEST_F(TweenAnimationTest, LoopsPingPongAndUnscaledTimeComeFromTheAnimation) {
    // Scaled time stands still from here on, so any movement proves that _useUnscaledTime reached
    // the tween.
    engine::Time::SetTimeScale(0.0f);
    content.Resource("UI/Blink", R"({"$type": "Template", "root": {"name": "Blink", "components": [
        {"$type": "TweenAnimation", "_playOnEnable": true, "_useUnscaledTime": true,
         "_tweenSequence": {"_loopCount": 1, "_usePingPong": true, "_tweens": [
            {"$type": "LocalPositionTween", "_component": {"object": ""}, "_valueTo": [8, 0, 0]}]}}]}})");
    SceneObject* blink = engine::Instantiate(*engine::Resources::Load<engine::Template>("UI/Blink"));
    // Each way takes nine frames: eight to cover 1 s and one more to complete it. A loop count of
    // 1 adds one round trip to the first, so frames 19 to 22 move out again, to 4 of 8.
    Step(9, EIGHTH);  // there
    EXPECT_FLOAT_EQ(blink->GetTransform().LocalPosition().x, 8.0f);
    Step(9, EIGHTH);  // and back: the first pass is over
    EXPECT_FLOAT_EQ(blink->GetTransform().LocalPosition().x, 0.0f);
    Step(4, EIGHTH);  // the second pass goes out again
    EXPECT_FLOAT_EQ(blink->GetTransform().LocalPosition().x, 4.0f);
}

TEST_F(TweenAnimationTest, EmptyEntriesAndTweensWithoutTheirComponentAreSkippedWithALineEach) {
    // Entry 0 is a literal null, entry 1 names no component, and entry 2 has a type that cannot be
    // read as a tween and ends up empty. Entries keep their place in the list, so the second empty
    // one is reported as 2.
    SceneObject* panel = Panel(R"(null, {"$type": "LocalScaleTween"}, {"$type": "TweenAnimation"},
        {"$type": "LocalPositionTween", "_component": {"object": "Icon"}, "_valueTo": [8, 0, 0]})");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(log.Contains("UI/Panel1", LogLevel::Error));  // the unknown type, naming the file
    EXPECT_TRUE(log.Contains("TweenSequence of 'Panel(Clone)': entry 0 is empty", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("TweenSequence of 'Panel(Clone)': entry 2 is empty", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("LocalScaleTween of 'Panel(Clone)' has no component", LogLevel::Warning));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    Step(4, EIGHTH);
    EXPECT_FLOAT_EQ(Icon(*panel).LocalPosition().x, 4.0f);  // the good one plays all the same
}

TEST_F(TweenAnimationTest, AnAnimatedObjectDestroyedMidTweenOrItsSceneUnloadedGivesEveryTweenBack) {
    SceneObject* panel = Panel(SLIDE_AND_GROW);
    Step(2, EIGHTH);
    // Both tweens are out at this point, so idle + 2 at the end of the test accounts for the two
    // of them.
    const size_t idle = Idle();
    engine::Object::Destroy(&Icon(*panel).GetSceneObject());
    Step(2, EIGHTH);
    EXPECT_EQ(Tweens::SceneTweenHandler()->ActiveCount(), 1u);
    EXPECT_EQ(Out(*panel), 2u);  // the icon's was dropped by the driver, and is still held
    // Emptying the log ties the missing-component warning below to the replay, not to anything
    // logged earlier.
    log.Clear();
    Animation(*panel).PlayAnimation();
    EXPECT_EQ(Idle(), idle + 1);  // the icon's went back; the scale tween gave one back and took one
    EXPECT_TRUE(log.Contains("LocalPositionTween of 'Panel(Clone)' has no component", LogLevel::Warning));

    // Unloading takes the panel away in mid-play, and the scale tween that its sequence still held
    // goes back too.
    runtime->UnloadSceneImmediate(*runtime->ActiveScene());
    EXPECT_EQ(Idle(), idle + 2);
}

}  // namespace
