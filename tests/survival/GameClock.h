#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Core/FieldContexts.h"
#include "engine/Core/SceneObject.h"
#include "survival/Vessik/World/TimeManager.h"

namespace testing_support {

// A scene clock named `name` at `dayTime` whose day lasts `daySeconds`, as a designer would set it;
// it becomes the world's clock as it wakes.
inline TimeManager* MakeGameClock(const std::string& name, float dayTime, float daySeconds) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->SetActive(false);
    auto* clock = object->AddComponent<TimeManager>();
    engine::ReadContext context;
    clock->ReadFields({{"_dayTime", dayTime}, {"_timeIncrementPerSec", 1.0f / daySeconds}}, context);
    object->SetActive(true);
    return clock;
}

}  // namespace testing_support
