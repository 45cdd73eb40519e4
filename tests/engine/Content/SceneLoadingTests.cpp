/*
 * Checks the way from scene files to live objects: the catalogue maps names and ids to scenes,
 * SceneLoader builds a scene from its JSON, and the runtime opens it. References between objects
 * are resolved before the first object wakes, which the Beacon component records. The fixture
 * writes a small set of content before each test, and tests that need other content overwrite it
 * before their first load or reset Resources. Immediate loads, loads and unloads spread over
 * frames, templates and broken files are covered.
 */
#include <gmock/gmock.h>

#include "engine/Content/Resources.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Runtime.h"
#include "tests/support/BadFiles.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::BadFile;
using testing_support::BadReaderFiles;
using testing_support::EngineTest;
using testing_support::NestedJson;
using testing_support::RefusedNaming;
using testing_support::ValidFixture;

namespace {
// Looks, when it wakes, for the object its field names in another root of the scene.
struct Beacon : Behaviour {
    // Only partner is listed as a field for content to fill; sawPartnerAwake is left out and is
    // set by OnCreate.
    CAMPER_FIELDS(Beacon, Behaviour, partner)
public:
    Ref<SceneObject> partner;
    bool sawPartnerAwake = false;

protected:
    // True only if the reference was already resolved and its target was already in a live scene
    // when this object woke. An empty reference gives false without being followed.
    void OnCreate() override { sawPartnerAwake = partner && partner->IsInLiveScene(); }
};
}  // namespace
// Makes the type known by name, so that "$type": "Beacon" in the JSON below can create it.
CAMPER_REGISTER_TYPE(Beacon)

class SceneLoading : public EngineTest {
protected:
    void SetUp() override {
        // Four entries for four outcomes: Level loads, Broken has a file cut off in the middle,
        // Missing has no file, and "../x" is not accepted as a scene name.
        content.Write("Scenes/Catalogue.json", R"({"scenes": [{"name": "Level", "id": 1}, {"name": "Broken", "id": 2},
                                                              {"name": "Missing", "id": 3}, {"name": "../x", "id": 4}]})");
        // A refers forward to B/Child, which is described after it. The reference can be resolved
        // only once all the roots have been built.
        content.Write("Scenes/Level.json", R"({"objects": [
            {"name": "A", "components": [{"$type": "Beacon", "partner": {"object": "B/Child"}}]},
            {"name": "B", "children": [{"name": "Child"}]}]})");
        content.Write("Scenes/Broken.json", R"({"objects": [)");
        // Here the partner is a child inside the template itself, so each copy has to point at its
        // own Wick.
        content.Write("Resources/Props/Lantern.json", R"({"$type": "Template", "root": {
            "name": "Lantern", "layer": 9, "transform": {"position": [0, 1, 0]},
            "components": [{"$type": "Beacon", "partner": {"object": "Wick"}}],
            "children": [{"name": "Wick"}]}})");
    }
    ContentFolder content;
};

TEST_F(SceneLoading, SingleLoadReplacesOpenScenesAndWakesTheWholeSceneTogether) {
    SceneObject::Create("old");
    SceneObject* kept = SceneObject::Create("kept");
    // Exempts this object from the single load below, which closes the scene it was created in.
    runtime->KeepAcrossScenes(*kept);

    Scene* level = SceneLoader::Load("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(runtime->ActiveScene(), level);
    EXPECT_EQ(runtime->OpenScenes(), std::vector<Scene*>{level});
    // The roots are A and B. Child sits below B, and the kept object is not counted in the new
    // scene.
    EXPECT_EQ(level->RootCount(), 2u);
    EXPECT_EQ(runtime->FindObject("old"), nullptr);
    EXPECT_EQ(runtime->FindObject("kept"), kept);
    Beacon* beacon = runtime->FindFirstObjectOfType<Beacon>();
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->partner.Get(), runtime->FindObject("Child"));
    // A comes before B in the file, so this holds only if the whole scene went live before the
    // first OnCreate.
    EXPECT_TRUE(beacon->sawPartnerAwake);
    // The bad catalogue entry is reported and skipped without spoiling the entries beside it.
    EXPECT_TRUE(log.Contains("the scene name '../x' is not a plain name"));

    // Id 1 is Level again: the same scene can be open twice, and an additive load does not change
    // which scene is active.
    Scene* second = SceneLoader::Load(1, LoadSceneMode::Additive);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(runtime->OpenScenes().size(), 2u);
    EXPECT_EQ(runtime->ActiveScene(), level);
}

// A scene places copies of templates: what the entry gives (name, place, fields of the template's own
// components, extra components and children) goes on top of the copy.
TEST_F(SceneLoading, TemplateInstancesCopyTheTemplateWithTheEntryOnTop) {
    // The second entry lists two Beacons. The first is laid over the template's own Beacon, and
    // the second, having no counterpart left, is added.
    content.Write("Scenes/Camp.json", R"({"objects": [
        {"template": "Props/Lantern"},
        {"template": "Props/Lantern", "name": "Porch Light", "transform": {"position": [3, 0, 0]},
         "components": [{"$type": "Beacon", "partner": {"object": "Post"}}, {"$type": "Beacon"}],
         "children": [{"name": "Bulb"}]},
        {"name": "Post"},
        {"template": "Props/Nothing", "name": "Stand-in"}]})");
    // Replaces the fixture's catalogue before anything has loaded it, so no reset is needed.
    content.Write("Scenes/Catalogue.json", R"({"scenes": [{"name": "Camp", "id": 1}]})");
    ASSERT_NE(SceneLoader::Load("Camp"), nullptr);

    // This entry gives no name, so the copy takes the name of the template's root.
    SceneObject* plain = runtime->FindObject("Lantern");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Layer(), 9);
    EXPECT_EQ(plain->GetTransform().Position(), glm::vec3(0, 1, 0));
    EXPECT_EQ(plain->TemplateId(), "Props/Lantern");
    // Both copies have a child called Wick, so the expected one is looked up below this copy and
    // not in the whole scene.
    EXPECT_EQ(plain->GetComponent<Beacon>()->partner.Get(), &plain->GetTransform().Find("Wick")->GetSceneObject());

    SceneObject* porch = runtime->FindObject("Porch Light");
    ASSERT_NE(porch, nullptr);
    // The entry's position replaces the template's (0, 1, 0) and is not added to it, which would
    // give (3, 1, 0).
    EXPECT_EQ(porch->GetTransform().Position(), glm::vec3(3, 0, 0));
    // One Beacon from the template plus one extra makes 2; adding both listed Beacons would make
    // 3.
    EXPECT_EQ(porch->GetComponents<Beacon>().size(), 2u);
    // Post is not part of the template, so the overriding reference is resolved against the scene.
    EXPECT_EQ(porch->GetComponent<Beacon>()->partner.Get(), runtime->FindObject("Post"));
    EXPECT_TRUE(porch->GetComponent<Beacon>()->sawPartnerAwake);
    // Wick from the template and Bulb from the entry.
    EXPECT_EQ(porch->ChildCount(), 2u);

    // An entry whose template is missing still gives an object with its name, next to the error.
    EXPECT_NE(runtime->FindObject("Stand-in"), nullptr);
    EXPECT_TRUE(log.Contains("there is no template 'Props/Nothing'"));
}

TEST_F(SceneLoading, UnknownOrBrokenScenesFailAndLeaveTheOpenScenesAlone) {
    SceneObject::Create("old");
    struct Case {
        const char* name;
        const char* error;
    };
    // One case each for a name not in the catalogue, a file that is not JSON, and a file that does
    // not exist.
    for (Case c : {Case{"Nowhere", "There is no scene 'Nowhere' in the catalogue."},
                   Case{"Broken", "Scenes/Broken.json' cannot be used: it is not valid JSON"},
                   Case{"Missing", "Scenes/Missing.json' cannot be used: there is no such file."}}) {
        EXPECT_EQ(SceneLoader::Load(c.name), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.error, LogLevel::Error)) << c.name;
    }
    // All three were single loads. The open scene must be closed only after the new one could be
    // built, or a failed load would leave the game with nothing.
    EXPECT_NE(runtime->FindObject("old"), nullptr);
    EXPECT_EQ(SceneLoader::Load(99), nullptr);
}

TEST_F(SceneLoading, EveryBadSceneFileFailsOrLosesWhatItCannotUseByName) {
    content.Write("Scenes/Catalogue.json", R"({"scenes": [{"name": "Bad", "id": 1}, {"name": "Valid", "id": 2}]})");
    std::vector<BadFile> files = BadReaderFiles("scene");
    files.push_back({"tag-nested-100000-deep", R"({"objects": [{"name": "A", "tag": )" + NestedJson(100000) + "}]}"});
    for (const BadFile& bad : files) {
        SCOPED_TRACE(bad.name);
        content.Write("Scenes/Bad.json", bad.bytes);
        log.Clear();
        // Both outcomes are allowed: the file is refused whole, or the scene opens without the
        // parts it could not use. If it opens, its roots must have the default layer 0 and not a
        // value taken from bad data.
        if (Scene* scene = SceneLoader::Load("Bad")) {
            for (size_t i = 0; i < scene->RootCount(); ++i) EXPECT_EQ(scene->RootAt(i)->Layer(), 0);
        }
        // Whether the scene opened or not, the log has to name the file.
        EXPECT_TRUE(RefusedNaming(log, "Scenes/Bad.json"));
    }
    // The game goes on: the next scene loads whole.
    content.Write("Scenes/Valid.json", ValidFixture("scene"));
    log.Clear();
    ASSERT_NE(SceneLoader::Load("Valid"), nullptr);
    EXPECT_TRUE(log.Entries().empty());
    const Beacon* beacon = runtime->FindFirstObjectOfType<Beacon>();
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->partner.Get(), runtime->FindObject("Child"));

    // A scene file refused on its own: it never opens, and the open scene stays.
    content.Write("Scenes/Bad.json", R"({"objects": "none"})");
    EXPECT_EQ(SceneLoader::Load("Bad"), nullptr);
    // Child belongs to the valid scene loaded above, so finding it shows that scene is still open.
    EXPECT_NE(runtime->FindObject("Child"), nullptr);
}

TEST_F(SceneLoading, EveryBadCatalogueFileIsRefusedByNameAndLeavesNoScene) {
    for (const BadFile& bad : BadReaderFiles("scene-catalogue")) {
        SCOPED_TRACE(bad.name);
        content.Write("Scenes/Catalogue.json", bad.bytes);
        // Drops the catalogue read in the round before; otherwise Find could answer from it
        // without looking at the file just written.
        Resources::Reset();
        log.Clear();
        EXPECT_EQ(SceneCatalogue::Find("Level"), nullptr);
        // Name and id are separate ways in, and a refused catalogue must leave neither of them
        // with an entry.
        EXPECT_EQ(SceneCatalogue::Find(1), nullptr);
        EXPECT_TRUE(RefusedNaming(log, "Scenes/Catalogue.json"));
    }
    content.Write("Scenes/Catalogue.json", ValidFixture("scene-catalogue"));
    Resources::Reset();
    log.Clear();
    ASSERT_NE(SceneCatalogue::Find("Level"), nullptr);
    EXPECT_EQ(SceneCatalogue::Find("Level")->id, 1);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SceneLoading, AsyncLoadReportsProgressWaitsForActivationAndCompletesOnce) {
    auto op = SceneLoader::LoadAsync("Level");
    int completed = 0;
    op->Completed.Add([&](SceneLoadOperation&) { ++completed; });
    // Has to be set before the first step, or the scene could open and the operation finish within
    // the five steps below.
    op->SetAllowActivation(false);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0.0f);
    Step(5);
    EXPECT_FALSE(op->IsDone());
    // Progress stops at 0.9 while activation is held back, however many frames pass; the last
    // tenth stands for opening the scene.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(runtime->FindObject("A"), nullptr);  // built, but not in an open scene yet
    op->SetAllowActivation(true);
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(op->Progress(), 1.0f);
    ASSERT_NE(op->Result(), nullptr);
    EXPECT_EQ(op->Result()->Name(), "Level");
    // Three more frames would show up a Completed event that is raised again for a finished load.
    Step(3);
    EXPECT_EQ(completed, 1);

    // An unknown id still gives an operation, already done and failed, so callers need no null
    // check.
    auto failed = SceneLoader::LoadAsync(42);
    EXPECT_TRUE(failed->IsDone());
    EXPECT_TRUE(failed->Failed());
    int failures = 0;
    // The listener is added after the operation was done and is still told on the next step, so a
    // caller cannot miss an immediate failure.
    failed->Completed.Add([&](SceneLoadOperation&) { ++failures; });
    Step();
    EXPECT_EQ(failures, 1);
}

TEST_F(SceneLoading, RoutinesCanAwaitALoad) {
    struct Host : Behaviour {};
    SceneObject* kept = SceneObject::Create("host");
    // The routine runs on this object, so the object must outlive whatever scenes the load closes.
    runtime->KeepAcrossScenes(*kept);
    Host* host = kept->AddComponent<Host>();
    std::string loaded;
    // The text is passed as a parameter and not captured: the lambda is a temporary that is gone
    // after this statement, while the coroutine keeps its parameters, here a reference to loaded,
    // in its own frame.
    host->StartRoutine([](std::string& out) -> Routine {
        auto op = SceneLoader::LoadAsync("Level");
        co_await op->Wait();
        out = op->Result() ? op->Result()->Name() : "failed";
    }(loaded));
    Step(5);
    EXPECT_EQ(loaded, "Level");
}

CAMPER_DEFINE_FIELDS(Beacon)

TEST_F(SceneLoading, AnUnloadByHandleClosesAtOnceAndIsDoneWhenItsObjectsAreGone) {
    Scene* level = SceneLoader::Load(1, LoadSceneMode::Additive);
    ASSERT_NE(level, nullptr);
    // Taken while the scene is open, since the pointer must not be used after the unload.
    const int handle = level->Handle();
    Ref<SceneObject> a = runtime->FindObject("A");
    ASSERT_TRUE(a);

    std::shared_ptr<SceneUnloadOperation> unload = SceneLoader::UnloadAsync(handle);
    ASSERT_NE(unload, nullptr);
    EXPECT_FALSE(unload->IsDone());
    // The scene is closed to lookups at once, but its objects are destroyed in the next step, and
    // only then is the operation done.
    EXPECT_EQ(runtime->FindObject("A"), nullptr);
    Step();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(a);

    // A handle that names no open scene (closed already, or never) is done at once.
    EXPECT_TRUE(SceneLoader::UnloadAsync(handle)->IsDone());
    EXPECT_TRUE(SceneLoader::UnloadAsync(-5)->IsDone());
}
