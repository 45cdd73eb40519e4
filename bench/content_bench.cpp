/*
 * Measures copying a chain of linked objects from a template, loading definitions from JSON files,
 * and looking definitions up by id. The template is built in memory and registered as a resource.
 * The definition benchmarks write their own files to a temporary folder, point the content root at
 * it before making their runtime, and clear the root and delete the folder when done.
 */
#include <benchmark/benchmark.h>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/Template.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Runtime.h"

using namespace engine;

namespace {

struct BenchPart : Behaviour {
    CAMPER_FIELDS(BenchPart, Behaviour, speed, label, offset, next, owner)
public:
    float speed = 1;
    std::string label = "part";
    glm::vec3 offset{0};
    Ref<BenchPart> next;
    Ref<SceneObject> owner;
};

}  // namespace
CAMPER_REGISTER_TYPE(BenchPart)

namespace {

// A template of N objects in a chain, each with a part that refers to the next one and to the root.
Template* MakeTemplate(int objects) {
    auto tmpl = std::make_unique<Template>();
    SceneObject* root = SceneObject::Create("root", Runtime::Current().HoldingScene());
    SceneObject* parent = root;
    std::vector<BenchPart*> parts;
    for (int i = 0; i < objects; ++i) {
        // Each new node is parented to the one before it, so the hierarchy is as deep as the
        // object count: 20 objects make 20 levels.
        SceneObject* o = i == 0 ? root : SceneObject::Create("node", &parent->GetTransform());
        BenchPart* p = o->AddComponent<BenchPart>();
        p->speed = static_cast<float>(i);
        p->owner = root;
        parts.push_back(p);
        parent = o;
    }
    // Links are set once all the parts exist. With 20 parts, 0 to 18 point to their successor and
    // part 19 keeps an empty reference.
    for (size_t i = 0; i + 1 < parts.size(); ++i) parts[i]->next = parts[i + 1];
    tmpl->SetRoot(*root);
    return static_cast<Template*>(Resources::AddManual("Bench/Chain", std::move(tmpl)));
}

void BM_InstantiateTemplate(benchmark::State& state) {
    Runtime runtime;
    // The runtime has to exist already, because MakeTemplate asks Runtime::Current() for the
    // holding scene.
    Template* tmpl = MakeTemplate(static_cast<int>(state.range(0)));
    std::vector<SceneObject*> made;
    for (auto _ : state) {
        made.push_back(Instantiate(*tmpl));
        // Copies are destroyed in batches of 256 with the clock stopped, which keeps destruction
        // out of the result and bounds how many are alive.
        if (made.size() == 256) {
            state.PauseTiming();
            for (SceneObject* o : made) Object::DestroyImmediate(o);
            made.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateTemplate)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- definitions ----

#include <filesystem>
#include <fstream>

#include "app/Sample/SampleDefinitions.h"
#include "engine/Content/ContentRoot.h"

namespace {

std::filesystem::path WriteDefinitions(int count) {
    auto root = std::filesystem::temp_directory_path() / "camper-bench-definitions";
    // Files from an earlier run would add to the count, so the folder starts empty. Ids run from 1
    // to count.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Resources" / "SampleItems");
    for (int i = 1; i <= count; ++i) {
        std::ofstream(root / "Resources" / "SampleItems" / ("Item" + std::to_string(i) + ".json"))
            << "{\"$type\": \"SampleItemDefinition\", \"_id\": " << i << ", \"_itemName\": \"Item " << i
            << "\", \"_description\": \"A thing to carry.\"}";
    }
    return root;
}

// Loading every definition of a kind from its files, with nothing cached.
void BM_LoadDefinitions(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto root = WriteDefinitions(count);
    ContentRoot::Set(root);
    Runtime runtime;
    for (auto _ : state) {
        state.PauseTiming();
        // Dropping the cached resources, untimed, makes each iteration read the files again.
        Resources::Reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(sample::SampleItemDefinition::Definitions().size());
    }
    if (sample::SampleItemDefinition::Definitions().size() != static_cast<size_t>(count))
        state.SkipWithError("not every definition loaded");
    ContentRoot::Set({});
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadDefinitions)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_GetWithId(benchmark::State& state) {
    auto root = WriteDefinitions(1000);
    ContentRoot::Set(root);
    Runtime runtime;
    int id = 1;
    // One lookup ahead of the loop keeps any first-use loading out of the timing.
    sample::SampleItemDefinition::GetWithId(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sample::SampleItemDefinition::GetWithId(id));
        // Cycles through 1 to 1000, the ids just written, so every lookup asks for one that has a
        // file; after 1000 comes 1.
        id = id == 1000 ? 1 : id + 1;
    }
    ContentRoot::Set({});
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_GetWithId);

}  // namespace

CAMPER_DEFINE_FIELDS(BenchPart)
