#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/ServiceRegistry.h"
#include "tests/support/EngineTest.h"

namespace {

std::vector<std::string>& Destroyed() {
    static std::vector<std::string> names;
    return names;
}

struct Counter {
    int value = 0;
};

struct First {
    ~First() { Destroyed().push_back("First"); }
};

// Made while First is already there, it needs First: it must go before First does.
struct Second {
    Second() { engine::Service<First>(); }
    ~Second() { Destroyed().push_back("Second"); }
};

// A destructor that reaches a service already gone gets a fresh one, which goes too.
struct LateUser {
    ~LateUser() {
        Destroyed().push_back("LateUser");
        engine::Service<Counter>().value = 5;
    }
};

using ServiceRegistryTest = testing_support::EngineTest;

TEST_F(ServiceRegistryTest, ServicesAreMadeOnceAndBelongToTheirRuntime) {
    engine::Service<Counter>().value = 3;
    EXPECT_EQ(&engine::Service<Counter>(), &engine::Service<Counter>());
    EXPECT_EQ(engine::Service<Counter>().value, 3);

    runtime.reset();
    EXPECT_THROW(engine::Service<Counter>(), std::logic_error);
    runtime = std::make_unique<engine::Runtime>();
    EXPECT_EQ(runtime->Services().Find<Counter>(), nullptr);
    EXPECT_EQ(engine::Service<Counter>().value, 0);
}

TEST_F(ServiceRegistryTest, ServicesGoNewestFirstAndWhatTheirDestructorsMakeGoesToo) {
    Destroyed().clear();
    engine::Service<Counter>();
    engine::Service<LateUser>();
    engine::Service<Second>();
    runtime.reset();
    EXPECT_EQ(Destroyed(), (std::vector<std::string>{"Second", "First", "LateUser"}));
}

TEST_F(ServiceRegistryTest, EmplaceReplacesAndRemoveForgets) {
    engine::ServiceRegistry registry;
    registry.Get<Counter>().value = 1;
    EXPECT_EQ(registry.Emplace<Counter>(Counter{7}).value, 7);
    EXPECT_EQ(registry.Count(), 1u);
    registry.Remove<Counter>();
    EXPECT_EQ(registry.Find<Counter>(), nullptr);
    EXPECT_EQ(registry.Get<Counter>().value, 0);
}

TEST_F(ServiceRegistryTest, SceneServicesComeFromAnOpenSceneOnly) {
    engine::Scene& first = *runtime->ActiveScene();
    Counter* inFirst = engine::SceneService<Counter>();
    ASSERT_NE(inFirst, nullptr);
    EXPECT_EQ(inFirst, &first.Services().Get<Counter>());

    // Unloading and opening the next scene in one step, as a scene change does: the closing
    // scene's service is not handed out again.
    runtime->UnloadScene(first);
    engine::Scene& second = runtime->CreateScene("Second");
    Counter* inSecond = engine::SceneService<Counter>();
    EXPECT_EQ(inSecond, &second.Services().Get<Counter>());
    EXPECT_EQ(first.Services().Count(), 1u);

    runtime->UnloadSceneImmediate(second);
    EXPECT_EQ(engine::SceneService<Counter>(), nullptr);
}

}  // namespace
