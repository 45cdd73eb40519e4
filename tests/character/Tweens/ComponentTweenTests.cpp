/*
 * Runs tweens with exact frame lengths and checks the values they write. DialTween, set up in code
 * on a plain float, serves for timing, replaying, stopping and lifetime; the tweens read from JSON
 * show which property each one moves. Play borrows a tween from the shared pool and a scene's
 * driver advances it, so many tests also count idle and active tweens to show that none is lost or
 * returned twice. A 1 s tween reaches its target in the eighth frame and is handed back in the
 * ninth.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "character/Tweens/ComponentTween.h"
#include "character/Tweens/InterfaceTweens.h"
#include "character/Tweens/TransformTweens.h"
#include "engine/Content/Serialization.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Math/Quat.h"
#include "tests/character/Tweens/InterfaceElement.h"
#include "tests/support/EngineTest.h"

using engine::LogLevel;
using engine::Vector3;
using engine::Vector4;

namespace {

// Frames of an eighth of a second add up exactly: a 1 s tween is halfway after four of them.
constexpr float EIGHTH = 0.125f;

// A component whose one property is a float.
struct Dial : engine::Behaviour {
    float value = 0.0f;
};

// A tween of a Dial set up in code, with a hook into its writes.
class DialTween final : public ComponentTween<float, Dial> {
public:
    // Without a call to From, the tween starts at the value the dial has when Play is called.
    DialTween(Dial* dial, float to) {
        _component = dial;
        _valueTo = to;
    }
    void Delay(float seconds) { _delay = seconds; }
    void From(float value) {
        _fromIsCurrent = false;
        _valueFrom = value;
    }
    std::function<void(float)> onWrite;

protected:
    void OnUpdate(float value) override {
        // Written before the hook runs, so a hook that replays the tween starts from the value
        // just written.
        _component->value = value;
        if (onWrite) onWrite(value);
    }
    float GetValueFromComponent() const override { return _component->value; }
};

class ComponentTweenTest : public testing_support::EngineTest {
protected:
    Dial* MakeDial(const char* name = "dial") { return engine::SceneObject::Create(name)->AddComponent<Dial>(); }
    // Counts the float tweens waiting in the pool; one that a DialTween has borrowed is missing
    // from it until it goes back.
    size_t Idle() const { return Tweens::Pool().IdleCount<float>(); }

    // A tween of `object`'s transform read from the fields a designer would write.
    template <class Tween>
    std::unique_ptr<Tween> Read(const std::string& fields, engine::SceneObject& object) {
        engine::ReadContext context;
        context.file = "Panel.json";
        // Whatever the path, the reference finds `object`, so the tween's component is taken from
        // there.
        context.findObject = [&object](std::string_view) { return &object; };
        auto tween = std::make_unique<Tween>();
        // `fields` is spliced in behind a comma, so it must hold at least one member and no outer
        // braces.
        tween->ReadFields(nlohmann::json::parse(R"({"_component": {"object": ""}, )" + fields + "}"), context);
        return tween;
    }
};

TEST_F(ComponentTweenTest, EachTransformTweenMovesItsOwnPropertyFromItsStartToItsTarget) {
    // Half way is (10, 20, 20). The three axes have different ends, so mixed-up axes would show.
    const std::string ends = R"("_fromIsCurrent": false, "_valueFrom": [0, 10, 0], "_valueTo": [20, 30, 40])";
    using Reader = std::function<std::unique_ptr<TransformTween>(engine::SceneObject&)>;
    struct Case {
        const char* name;
        Reader read;
        std::function<Vector3(const engine::Transform&)> property;
    };
    const Case cases[] = {
        {"local position", [&](engine::SceneObject& o) { return Read<LocalPositionTween>(ends, o); },
         [](const engine::Transform& t) { return t.LocalPosition(); }},
        {"local scale", [&](engine::SceneObject& o) { return Read<LocalScaleTween>(ends, o); },
         [](const engine::Transform& t) { return t.LocalScale(); }},
        {"position", [&](engine::SceneObject& o) { return Read<PositionTween>(ends, o); },
         [](const engine::Transform& t) { return t.Position(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Under a moved parent, so that a world tween that wrote local values (or the reverse) shows.
        engine::SceneObject* parent = engine::SceneObject::Create("parent");
        parent->GetTransform().SetPosition({100, 0, 0});
        engine::SceneObject* box = engine::SceneObject::Create("box", &parent->GetTransform());
        std::unique_ptr<TransformTween> tween = c.read(*box);
        tween->Play(false, 0, false);
        // Play itself writes the start value; no frame has been stepped yet.
        EXPECT_NEAR(glm::distance(c.property(box->GetTransform()), Vector3(0, 10, 0)), 0.0f, 1e-4f);
        Step(4, EIGHTH);
        EXPECT_NEAR(glm::distance(c.property(box->GetTransform()), Vector3(10, 20, 20)), 0.0f, 1e-4f);
        // Four frames reach the end of the second, and the fifth hands the tween back.
        Step(5, EIGHTH);
        EXPECT_NEAR(glm::distance(c.property(box->GetTransform()), Vector3(20, 30, 40)), 0.0f, 1e-4f);
        EXPECT_EQ(tween->Tween(), nullptr);  // done, and back in the pool
    }
}

TEST_F(ComponentTweenTest, EachInterfaceTweenMovesItsPropertyAndAlphaTweensKeepTheColour) {
    // Every property as four numbers, so one table holds them all.
    using Reader = std::function<std::unique_ptr<ComponentTween<>>(engine::SceneObject&)>;
    struct Case {
        const char* name;
        Reader read;
        std::function<Vector4(engine::SceneObject&)> property;
        Vector4 start, half;
    };
    auto image = [](engine::SceneObject& o) -> engine::UiImage& { return *o.GetComponent<engine::UiImage>(); };
    auto rect = [](engine::SceneObject& o) { return o.GetComponent<engine::RectTransform>(); };
    auto sprite = [](engine::SceneObject& o) { return o.GetComponent<engine::SpriteRenderer>(); };
    auto one = [](float v) { return Vector4(v, 0, 0, 0); };
    const std::string fade = R"("_fromIsCurrent": false, "_valueFrom": 1, "_valueTo": 0)";
    const std::string whiten = R"("_valueTo": [1, 1, 1, 1])";
    // Half way from teal to white each colour channel has covered half its gap to 1: 0.2 to 0.6,
    // 0.4 to 0.7, 0.6 to 0.8. A fade leaves the colour and halves alpha from 1 to 0.5.
    const Vector4 teal = tween_tests::TEAL.ToVector4(), fading(0.2f, 0.4f, 0.6f, 0.5f), paler(0.6f, 0.7f, 0.8f, 1);
    // Cases without `_fromIsCurrent` start from what the element holds: the position goes from
    // (10, 10) towards (30, -10) and passes (20, 0), the size from (100, 100) towards (300, 50)
    // and passes (200, 75).
    const Case cases[] = {
        {"anchored position", [&](engine::SceneObject& o) { return Read<AnchoredPositionTween>(R"("_valueTo": [30, -10])", o); },
         [&](engine::SceneObject& o) { return Vector4(rect(o)->AnchoredPosition(), 0, 0); }, {10, 10, 0, 0}, {20, 0, 0, 0}},
        {"size", [&](engine::SceneObject& o) { return Read<AnchoredScaleTween>(R"("_valueTo": [300, 50])", o); },
         [&](engine::SceneObject& o) { return Vector4(rect(o)->SizeDelta(), 0, 0); }, {100, 100, 0, 0}, {200, 75, 0, 0}},
        {"group alpha", [&](engine::SceneObject& o) { return Read<CanvasGroupAlphaTween>(fade, o); },
         [&](engine::SceneObject& o) { return one(o.GetComponent<engine::CanvasGroup>()->Alpha()); }, one(1), one(0.5f)},
        {"renderer alpha", [&](engine::SceneObject& o) { return Read<CanvasRendererAlphaTween>(fade, o); },
         [&](engine::SceneObject& o) { return one(image(o).GetCanvasRenderer().Alpha()); }, one(1), one(0.5f)},
        {"graphic alpha", [&](engine::SceneObject& o) { return Read<GraphicAlphaTween>(fade, o); },
         [&](engine::SceneObject& o) { return image(o).GetColor().ToVector4(); }, teal, fading},
        {"graphic colour", [&](engine::SceneObject& o) { return Read<GraphicColorTween>(whiten, o); },
         [&](engine::SceneObject& o) { return image(o).GetColor().ToVector4(); }, teal, paler},
        {"sprite alpha", [&](engine::SceneObject& o) { return Read<SpriteRendererAlphaTween>(fade, o); },
         [&](engine::SceneObject& o) { return sprite(o)->GetColor().ToVector4(); }, teal, fading},
        {"sprite colour", [&](engine::SceneObject& o) { return Read<SpriteRendererColorTween>(whiten, o); },
         [&](engine::SceneObject& o) { return sprite(o)->GetColor().ToVector4(); }, teal, paler},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new element for each case, as several of them change the same colour or alpha.
        engine::SceneObject* element = tween_tests::MakeElement();
        std::unique_ptr<ComponentTween<>> tween = c.read(*element);
        ASSERT_TRUE(tween->HasComponent());
        tween->Play(false, 0, false);
        EXPECT_NEAR(glm::distance(c.property(*element), c.start), 0.0f, 1e-5f);
        Step(4, EIGHTH);
        EXPECT_NEAR(glm::distance(c.property(*element), c.half), 0.0f, 1e-5f);
    }
}

TEST_F(ComponentTweenTest, RotationTweensTurnTheAnglesNumberByNumberLocallyOrInTheWorld) {
    engine::SceneObject* parent = engine::SceneObject::Create("parent");
    // With the parent turned by 30, a tween that wrote in the wrong space would end up 30 off, far
    // over the 0.05 allowed.
    parent->GetTransform().SetRotation(engine::Quat::Euler(0, 30, 0));
    engine::SceneObject* box = engine::SceneObject::Create("box", &parent->GetTransform());
    // 0 to 270 passes 135 halfway; the shorter way round would pass -45.
    const std::string ends = R"("_fromIsCurrent": false, "_valueFrom": [0, 0, 0], "_valueTo": [0, 270, 0])";
    std::unique_ptr<TransformTween> local = Read<LocalRotationTween>(ends, *box);
    local->Play(false, 0, false);
    Step(4, EIGHTH);
    EXPECT_LT(engine::Quat::Angle(box->GetTransform().LocalRotation(), engine::Quat::Euler(0, 135, 0)), 0.05f);
    // Both tweens turn the same box, so the first must stop before the second one starts.
    local->Stop();

    std::unique_ptr<TransformTween> world = Read<RotationTween>(ends, *box);
    world->Play(false, 0, false);
    Step(4, EIGHTH);
    EXPECT_LT(engine::Quat::Angle(box->GetTransform().Rotation(), engine::Quat::Euler(0, 135, 0)), 0.05f);
}

TEST_F(ComponentTweenTest, ARelativeTargetAddsToTheConfiguredStartEvenWhenStartingFromTheCurrentValue) {
    struct Case {
        bool fromIsCurrent;
        float start;
    };
    for (const Case& c : {Case{true, 5.0f}, Case{false, 1.0f}}) {
        SCOPED_TRACE(c.fromIsCurrent);
        engine::SceneObject* box = engine::SceneObject::Create("box");
        // The box stands at 5 while the configured start is 1. The target is 1 + 2 = 3 in both
        // cases; adding to the current value would give 7.
        box->GetTransform().SetLocalPosition({5, 0, 0});
        std::unique_ptr<TransformTween> tween =
            Read<LocalPositionTween>(R"("_toIsRelative": true, "_valueFrom": [1, 0, 0], "_valueTo": [2, 0, 0], "_fromIsCurrent": )" +
                                         std::string(c.fromIsCurrent ? "true" : "false"),
                                     *box);
        tween->Play(false, 0, false);
        EXPECT_FLOAT_EQ(box->GetTransform().LocalPosition().x, c.start);
        Step(9, EIGHTH);
        EXPECT_FLOAT_EQ(box->GetTransform().LocalPosition().x, 3.0f);
    }
}

TEST_F(ComponentTweenTest, SetTimeOnAnIdleTweenJumpsToTheTargetAndOnAPlayingOneMovesItsPass) {
    Dial* dial = MakeDial();
    DialTween tween(dial, 10.0f);
    tween.From(0.0f);
    // Nothing is playing, so the 0.3 is not used and the dial goes straight to its target.
    tween.SetTime(0.3f);
    EXPECT_FLOAT_EQ(dial->value, 10.0f);
    EXPECT_EQ(tween.Tween(), nullptr);
    EXPECT_EQ(Idle(), 1u);  // the tween it borrowed went back
    Step(2, EIGHTH);
    EXPECT_FLOAT_EQ(dial->value, 10.0f);
    dial->value = 0.0f;

    tween.Play(false, 0, false);
    Step(1, EIGHTH);
    // Moves the pass from 0.125 to 0.75 and writes 10 * 0.75 at once.
    tween.SetTime(0.75f);
    EXPECT_FLOAT_EQ(dial->value, 7.5f);
    Step(2, EIGHTH);  // and on from there: done two frames later, not seven
    EXPECT_FLOAT_EQ(dial->value, 10.0f);
    Step(1, EIGHTH);
    EXPECT_EQ(tween.Tween(), nullptr);
    EXPECT_EQ(Idle(), 1u);
}

TEST_F(ComponentTweenTest, PlayingAgainRestartsFromTheCurrentValueWithOneTweenOut) {
    Dial* dial = MakeDial();
    DialTween tween(dial, 10.0f);
    tween.Play(false, 0, false);
    Step(4, EIGHTH);
    EXPECT_FLOAT_EQ(dial->value, 5.0f);
    // Each replay takes the dial's value of 5 as its start and leaves one tween out, so the driver
    // still has one to advance.
    tween.Play(false, 0, false);
    tween.Play(false, 0, false);  // twice in one frame
    EXPECT_EQ(Tweens::SceneTweenHandler()->ActiveCount(), 1u);
    EXPECT_FLOAT_EQ(dial->value, 5.0f);
    // Half of the way from 5 to 10 is 7.5; a tween that went on from where it was would be at 10.
    Step(4, EIGHTH);
    EXPECT_FLOAT_EQ(dial->value, 7.5f);  // a whole second again, from 5
    Step(5, EIGHTH);
    EXPECT_FLOAT_EQ(dial->value, 10.0f);
    EXPECT_EQ(tween.Tween(), nullptr);
    EXPECT_EQ(Idle(), 1u);
}

TEST_F(ComponentTweenTest, LoopsAndUnscaledTimeComeFromThePlayTheDelayFromTheDescription) {
    // Game time stands still: the first play moves because it runs on unscaled time, and the
    // second one waits.
    engine::Time::SetTimeScale(0.0f);
    Dial* dial = MakeDial();
    DialTween tween(dial, 10.0f);
    tween.From(0.0f);
    tween.Play(true, 1, true);  // one more pass, each there and back: 18 frames a pass
    Step(9, EIGHTH);
    EXPECT_FLOAT_EQ(dial->value, 10.0f);
    // One way takes nine frames, eight to reach the end and one to finish, so two passes there and
    // back take 36; after 35 it is still playing.
    Step(26, EIGHTH);
    EXPECT_NE(tween.Tween(), nullptr);
    Step(1, EIGHTH);
    EXPECT_FLOAT_EQ(dial->value, 0.0f);
    EXPECT_EQ(tween.Tween(), nullptr);

    tween.Play(false, 0, false);  // scaled: paused with the game
    Step(3, EIGHTH);
    EXPECT_FLOAT_EQ(dial->value, 0.0f);
    EXPECT_NE(tween.Tween(), nullptr);

    engine::Time::SetTimeScale(1.0f);
    tween.Delay(0.3f);
    tween.Play(false, 0, false);
    // Three frames are 0.375 s. The 0.075 s beyond the delay isn't carried over, so the next frame
    // writes 10 * 0.125 = 1.25, not 2.
    Step(3, EIGHTH);  // the delay passes in the third frame, which starts it
    EXPECT_FLOAT_EQ(dial->value, 0.0f);
    Step(1, EIGHTH);
    EXPECT_FLOAT_EQ(dial->value, 1.25f);
}

TEST_F(ComponentTweenTest, StoppingOrReplayingFromInsideItsOwnWriteIsSafe) {
    Dial* dial = MakeDial();
    DialTween stopped(dial, 10.0f);
    stopped.onWrite = [&](float v) {
        // The writes are 1.25 and then 2.5, so it stops itself in the second frame and the other
        // two frames change nothing.
        if (v > 2.0f) stopped.Stop();
    };
    stopped.Play(false, 0, false);
    Step(4, EIGHTH);
    EXPECT_FLOAT_EQ(dial->value, 2.5f);
    EXPECT_EQ(stopped.Tween(), nullptr);
    EXPECT_EQ(Idle(), 1u);

    int replays = 0;
    // Runs from the 2.5 left by the first tween down to 0: 2.1875 after one frame, 1.875 after
    // two.
    DialTween replayed(dial, 0.0f);
    replayed.onWrite = [&](float v) {
        if (v < 2.0f && replays == 0) {
            // Counted before Play, since Play writes the start of 1.875 through this same hook and
            // would otherwise replay without end.
            ++replays;
            replayed.Play(false, 0, false);  // from 1.875, where it is now
        }
    };
    replayed.Play(false, 0, false);
    Step(2, EIGHTH);
    EXPECT_EQ(replays, 1);
    EXPECT_FLOAT_EQ(dial->value, 1.875f);
    EXPECT_EQ(Tweens::SceneTweenHandler()->ActiveCount(), 1u);
    Step(1, EIGHTH);
    // The replay has a whole second again, and its first frame takes an eighth off 1.875.
    EXPECT_FLOAT_EQ(dial->value, 1.875f * 0.875f);
    replayed.Stop();
    EXPECT_EQ(Idle(), 1u);
}

TEST_F(ComponentTweenTest, AComponentDestroyedMidTweenIsNeverWrittenAgainAndItsTweenGoesBack) {
    Dial* dial = MakeDial();
    // Turns false once the dial is gone, which lets the hook notice a write that comes too late.
    const engine::Ref<Dial> alive(dial);
    DialTween tween(dial, 10.0f);
    int writesAfterDeath = 0;
    tween.onWrite = [&](float) { writesAfterDeath += !alive; };
    tween.Play(false, 0, false);
    Step(2, EIGHTH);
    engine::Object::Destroy(&dial->GetSceneObject());
    Step(3, EIGHTH);
    EXPECT_FALSE(alive);
    EXPECT_EQ(writesAfterDeath, 0);
    EXPECT_FALSE(tween.HasComponent());
    EXPECT_EQ(Tweens::SceneTweenHandler()->ActiveCount(), 0u);
    EXPECT_EQ(Idle(), 0u);  // the driver dropped it quietly; it is still this tween's
    log.Clear();
    // With no component to animate, Play warns and gives the tween back, which raises the idle
    // count from 0 to 1.
    tween.Play(false, 0, false);
    EXPECT_EQ(Idle(), 1u);
    EXPECT_TRUE(log.Contains("has no component to animate", LogLevel::Warning));
    tween.SetTime(0.5f);
    EXPECT_EQ(Idle(), 1u);
}

TEST_F(ComponentTweenTest, ATweenWhoseSceneWentWithItsDriverStillGoesBackWhenStopped) {
    engine::Scene& first = *runtime->ActiveScene();
    engine::Scene& second = runtime->CreateScene("second");
    // The dial lives in the second scene while the first one is active, so unloading the first
    // takes the driver away but not the dial.
    Dial* dial = engine::SceneObject::Create("dial", second)->AddComponent<Dial>();
    DialTween tween(dial, 10.0f);
    tween.Play(false, 0, false);  // driven by the first scene's driver
    runtime->SetActiveScene(second);
    runtime->UnloadScene(first);
    // No driver advances the tween now, so the dial keeps its start value.
    Step(2, EIGHTH);
    EXPECT_FLOAT_EQ(dial->value, 0.0f);
    tween.Stop();
    EXPECT_EQ(tween.Tween(), nullptr);
    EXPECT_EQ(Idle(), 1u);
    // With the second scene active, a new play gets a working driver and runs as usual.
    tween.Play(false, 0, false);
    Step(4, EIGHTH);
    EXPECT_FLOAT_EQ(dial->value, 5.0f);
}

TEST_F(ComponentTweenTest, EveryKindIsMadeFromContentByItsName) {
    // A new kind of tween belongs in this list too; the name is both the `$type` that makes it and
    // what Kind gives back.
    for (const char* kind : {"AnchoredPositionTween", "AnchoredScaleTween", "CanvasGroupAlphaTween",
                             "CanvasRendererAlphaTween", "GraphicAlphaTween", "GraphicColorTween", "LocalPositionTween",
                             "LocalRotationTween", "LocalScaleTween", "PositionTween", "RotationTween",
                             "SpriteRendererAlphaTween", "SpriteRendererColorTween"}) {
        SCOPED_TRACE(kind);
        std::shared_ptr<ComponentTween<>> tween;
        engine::ReadContext context;
        engine::Serializer<std::shared_ptr<ComponentTween<>>>::Read({{"$type", kind}}, tween, context);
        ASSERT_NE(tween, nullptr);
        EXPECT_EQ(tween->Kind(), kind);
    }
}

TEST_F(ComponentTweenTest, AnEaseThatNamesNoCurveIsRefusedNamingTheFile) {
    engine::SceneObject* box = engine::SceneObject::Create("box");
    // 22 is the one that must be accepted. 13 lies below it and is still refused, so a check
    // against a highest number would not be enough.
    for (const char* ease : {"22", "13", "999", "-1"}) {
        SCOPED_TRACE(ease);
        log.Clear();
        std::unique_ptr<TransformTween> tween = Read<LocalPositionTween>(std::string(R"("_easeType": )") + ease, *box);
        const bool known = std::string(ease) == "22";
        EXPECT_EQ(log.Count(LogLevel::Error), known ? 0 : 1);
        if (!known) {
            EXPECT_TRUE(log.Contains("Panel.json: field '_easeType'", LogLevel::Error));
        }
    }
}

}  // namespace
