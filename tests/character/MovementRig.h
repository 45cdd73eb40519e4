/*
 * Builds a character whose motor, input and audio are fakes, so that tests can run the real
 * movement states and controller frame by frame. A test calls Build with the fields it wants, may
 * add more components to `root` while the object is still inactive, then calls Activate and steps
 * a frame. From then on it steers by writing to `input` and `motor`, and reads back the
 * controller's state, the used-input counts and the recorded audio lines. Add and Read carry the
 * JSON into the components, and object references in it resolve to the rig's own object.
 */
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "character/Character/Character.h"
#include "character/Movement/CharacterAirborneState.h"
#include "character/Movement/CharacterCrouchState.h"
#include "character/Movement/CharacterIdleState.h"
#include "character/Movement/CharacterJumpState.h"
#include "character/Movement/CharacterRunState.h"
#include "character/Movement/CharacterSlideState.h"
#include "character/Movement/CharacterWalkState.h"
#include "character/Movement/IMovementInputProvider.h"
#include "character/Movement/PlayerMovementController.h"
#include "engine/Core/FieldContexts.h"
#include "tests/character/Movement/StubMotor.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"

namespace movement_testing {

// Movement input set by the test; counts what the states consumed.
class FakeMovementInput : public SceneBehaviour, public IMovementInputProvider {
public:
    engine::Vector2 raw{0.0f};
    bool run = false, crouch = false, jump = false;
    // Running totals since construction; nothing here sets them back to zero.
    int usedRun = 0, usedCrouch = 0, usedJump = 0;

    engine::Vector2 RawMovementInput() const override { return raw; }
    // The stick as a world direction of a character facing +Z.
    engine::Vector3 MovementInput() const override {
        const engine::Vector3 v(raw.x, 0.0f, raw.y);
        // A diagonal must not count for more than a straight push: (1, 1) has length 1.41 and
        // comes out as about (0.71, 0, 0.71), while (0.3, 0.4) keeps its length of 0.5. A zero
        // stick skips the normalizing, which would divide by zero.
        return glm::length(v) > 1.0f ? glm::normalize(v) : v;
    }
    bool RunInput() const override { return run; }
    bool CrouchInput() const override { return crouch; }
    bool JumpInput() const override { return jump; }
    // Using an input clears its flag, so it stays off until the test sets it again; the count
    // rises even if the flag was already off.
    void UseCrouchInput() override { crouch = false, ++usedCrouch; }
    void UseRunInput() override { run = false, ++usedRun; }
    void UseJumpInput() override { jump = false, ++usedJump; }
};

// Writes down what the character plays, as "Play(point)", "StartLoop(point,duration)", "StopLoop(id)".
class RecordingAudioPlayer : public engine::Behaviour, public IAudioPlayer {
public:
    std::vector<std::string> lines;
    void Play(engine::AudioClip*, BodyPoint point, float, float) override {
        lines.push_back(fmt::format("Play({})", static_cast<int>(point)));
    }
    // Leaves no line, so a delayed sound can't be seen in `lines`.
    void PlayDelayed(engine::AudioClip*, BodyPoint, float, float, float) override {}
    int StartLoop(engine::AudioClip*, BodyPoint point, float, float, float duration) override {
        lines.push_back(fmt::format("StartLoop({},{})", static_cast<int>(point), duration));
        // The same id for every loop, so StopLoop lines can't tell two loops apart.
        return 7;
    }
    bool IsLoopPlaying(int) const override { return false; }
    void StopLoop(int& loopId) override {
        // The id is written down before it is overwritten, as `loopId` is the caller's own
        // variable and reads -1 afterwards.
        lines.push_back(fmt::format("StopLoop({})", loopId));
        loopId = -1;
    }
};

using RigCharacter = testing_support::PointCharacter;

// A character with a stub motor, fake input, the seven states and the controller, all on one object.
// Fields are read from JSON as content would give them; `Build` leaves it inactive, `Activate` starts
// it on the next frame.
struct MovementRig {
    // Set by Build and null before it; the rig never deletes them.
    engine::SceneObject* root = nullptr;
    StubMotor* motor = nullptr;
    FakeMovementInput* input = nullptr;
    RecordingAudioPlayer* audio = nullptr;
    PlayerMovementController* controller = nullptr;
    CharacterIdleState* idle = nullptr;
    CharacterWalkState* walk = nullptr;
    CharacterRunState* run = nullptr;
    CharacterSlideState* slide = nullptr;
    CharacterCrouchState* crouch = nullptr;
    CharacterJumpState* jump = nullptr;
    CharacterAirborneState* airborne = nullptr;

    // `fields` maps a component type name to its designer fields.
    void Build(const nlohmann::json& fields = nlohmann::json::object(), const std::string& name = "player") {
        root = engine::SceneObject::Create(name);
        // Made inactive before the first component is added, so that the fields are in place
        // before anything starts.
        root->SetActive(false);
        root->AddComponent<RigCharacter>();
        motor = root->AddComponent<StubMotor>();
        input = root->AddComponent<FakeMovementInput>();
        audio = root->AddComponent<RecordingAudioPlayer>();
        idle = Add<CharacterIdleState>("CharacterIdleState", fields);
        walk = Add<CharacterWalkState>("CharacterWalkState", fields);
        run = Add<CharacterRunState>("CharacterRunState", fields);
        slide = Add<CharacterSlideState>("CharacterSlideState", fields);
        crouch = Add<CharacterCrouchState>("CharacterCrouchState", fields);
        jump = Add<CharacterJumpState>("CharacterJumpState", fields);
        airborne = Add<CharacterAirborneState>("CharacterAirborneState", fields);
        nlohmann::json states = nlohmann::json::array();
        for (const char* type :
             {"CharacterIdleState", "CharacterWalkState", "CharacterRunState", "CharacterSlideState",
              "CharacterCrouchState", "CharacterJumpState", "CharacterAirborneState"})
            states.push_back({{"object", ""}, {"component", type}});
        nlohmann::json own = {{"_inputHandler", {{"object", ""}}}, {"_defaultStates", states}};
        // The test's own controller fields win over the two above. The merge is by top-level key,
        // so a given `_defaultStates` replaces the whole list of seven.
        if (fields.contains("PlayerMovementController")) own.update(fields["PlayerMovementController"]);
        // Added after the states, so that the components its list names are already on the object
        // when its fields are read.
        controller = root->AddComponent<PlayerMovementController>();
        Read(*controller, own);
    }
    void Activate() { root->SetActive(true); }

    template <class T>
    T* Add(const char* type, const nlohmann::json& fields) {
        T* component = root->AddComponent<T>();
        // The key must be spelt exactly as `type`; a type without an entry keeps its defaults.
        if (fields.contains(type)) Read(*component, fields[type]);
        return component;
    }
    void Read(engine::Object& object, const nlohmann::json& json) {
        engine::ReadContext context;
        // An empty path gives the rig's own object and any other path finds nothing, so fields can
        // refer to this character but not to other objects.
        context.findObject = [this](std::string_view path) { return path.empty() ? root : nullptr; };
        object.ReadFields(json, context);
    }
};

}  // namespace movement_testing
