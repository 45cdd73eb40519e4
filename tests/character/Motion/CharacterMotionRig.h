#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "character/Motion/GeneralMotionData.h"
#include "character/Motion/MotionDataHandler.h"
#include "character/Motion/MotionMixer.h"
#include "engine/Content/DataAsset.h"
#include "engine/Core/FieldContexts.h"
#include "tests/character/MovementRig.h"

namespace motion_testing {

inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Motion data read from JSON as content gives it.
template <class T>
std::unique_ptr<T> DataFrom(const nlohmann::json& fields) {
    auto data = engine::DataAsset::CreateInstance<T>();
    engine::ReadContext context;
    data->ReadFields(fields, context);
    return data;
}

// The movement rig with a head under its root: a mixer mixing every frame into the head's own pose,
// a data handler and the motions `build` adds. `Start` wakes it and hands the handler `profile`, whose
// data applies in every state.
struct CharacterMotionRig : movement_testing::MovementRig {
    engine::SceneObject* head = nullptr;
    MotionMixer* mixer = nullptr;
    MotionDataHandler* handler = nullptr;
    std::unique_ptr<MotionProfile> profile = engine::DataAsset::CreateInstance<MotionProfile>();

    template <class AddMotions>
    void Make(AddMotions&& build, const nlohmann::json& fields = nlohmann::json::object()) {
        Build(fields);
        head = engine::SceneObject::Create("Head", &root->GetTransform());
        mixer = head->AddComponent<MotionMixer>();
        mixer->SetTargetTransform(&head->GetTransform());
        mixer->SetMixMode(MotionMixer::MixMode::Frame);
        handler = head->AddComponent<MotionDataHandler>();
        build(*head);
    }
    // The runtime has to run a frame for the parts to start.
    template <class RunFrame>
    void Start(RunFrame&& step, std::initializer_list<MotionData*> data) {
        MotionProfile::StateData entry;
        entry.State = MovementStateType::None;
        for (MotionData* d : data) entry.Data.emplace_back(d);
        profile->SetMotionData({entry});
        Activate();
        step();
        handler->SetPreset(profile.get());
    }
};

}  // namespace motion_testing
