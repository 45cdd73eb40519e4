#include "app/HeadlessRun.h"

#include "app/BodyRun.h"
#include "app/BootRun.h"
#include "app/BuildingRun.h"
#include "app/CampRun.h"
#include "app/CourseRun.h"
#include "app/EveningRun.h"
#include "app/HazardsRun.h"
#include "app/HeadlessAct.h"
#include "app/InterfaceRun.h"
#include "app/MainRoadRun.h"
#include "app/RoadRun.h"
#include "app/SurfacesRun.h"
#include "app/SurvivalRun.h"
#include "app/WieldablesRun.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "app/Sample/SampleBehaviours.h"
#include "app/Sample/SampleReport.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/Random.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/RenderBackend.h"
#include "engine/Tasks/WorkerTasks.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "foundation/SaveSystem/LevelManager.h"
#include "foundation/SaveSystem/SaveLoadManager.h"
#include "foundation/SaveSystem/SaveableObject.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemContainer.h"
#include "survival/Inventory/ItemWeightRestriction.h"

using namespace engine;

namespace {

constexpr int DEFAULT_FRAMES = 300;

// Where the run writes: never the player's own folder, as the run saves a sample slot and the sample's
// state. --data-dir or PERSISTENT_DATA_DIR name a folder to keep; otherwise the run makes a fresh one
// and removes it at its end.
class RunDataFolder {
public:
    explicit RunDataFolder(const Options& options) {
        if (!options.dataDir.empty()) {
            _path = options.dataDir;
            _origin = "from --data-dir";
            setenv("PERSISTENT_DATA_DIR", _path.c_str(), 1);
        } else if (const char* given = std::getenv("PERSISTENT_DATA_DIR"); given && *given) {
            _path = given;
            _origin = "from PERSISTENT_DATA_DIR";
        } else {
            std::error_code ec;
            std::string pattern = (std::filesystem::temp_directory_path(ec) / "camper-run-XXXXXX").string();
            if (!ec && mkdtemp(pattern.data())) {
                _path = pattern;
                _made = true;
                _origin = "made for this run and removed at its end";
                setenv("PERSISTENT_DATA_DIR", _path.c_str(), 1);
            } else {
                _error = std::strerror(errno);
            }
        }
        // The boot signs in and takes the cloud copy: the platform's saved games go beside the rest.
        if (!_path.empty() && !std::getenv("CLOUD_SAVE_DIR")) {
            setenv("CLOUD_SAVE_DIR", (std::filesystem::path(_path) / "cloud").c_str(), 1);
            _setCloud = true;
        }
    }
    ~RunDataFolder() {
        if (_setCloud) unsetenv("CLOUD_SAVE_DIR");
        if (!_made) return;
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
        unsetenv("PERSISTENT_DATA_DIR");
    }
    RunDataFolder(const RunDataFolder&) = delete;
    RunDataFolder& operator=(const RunDataFolder&) = delete;

    bool Ready() const { return !_path.empty(); }
    const std::string& Error() const { return _error; }
    std::string Line() const { return fmt::format("camper: data folder '{}', {}\n", _path, _origin); }

private:
    std::string _path;
    std::string _origin;
    std::string _error;
    bool _made = false;
    bool _setCloud = false;
};

// What the null audio back end heard.
void ReportSounds(SampleReport& report) {
    AudioSystem* audio = AudioSystem::TryCurrent();
    NullAudioBackend* heard = audio ? audio->Null() : nullptr;
    if (!heard) {
        report.Line("audio: nothing was played");
        return;
    }
    for (const auto& play : heard->Plays())
        report.Line("audio: '{}' played on '{}' into group '{}' at ({:.1f}, {:.1f}, {:.1f}), volume {:.2f}",
                    play.clip, play.source, play.group.empty() ? "none" : play.group, play.position.x,
                    play.position.y, play.position.z, play.volume);
    report.Line("audio: {} sound(s) began, {} reached their end", heard->PlayCount(), heard->EndCount());
}

// Saves the scene into slot 0, disturbs it, and takes the slot back, telling what came back.
void SaveAndRestore(Runtime& runtime, SampleReport& report) {
    LevelManager* levels = LevelManager::Instance();
    if (!levels || !levels->TrySaveCurrentGameToIndex(0)) {
        report.Line("save: the level manager cannot save now");
        return;
    }
    for (int i = 0; i < 600 && levels->IsSaving(); ++i) {
        WorkerTasks::WaitIdle();
        runtime.Tick(HEADLESS_FRAME_TIME);
    }
    report.Line("save: slot 0 {} with {} saveable object(s) ({})",
                levels->LastSaveSucceeded() ? "written" : "NOT written", levels->SaveableCount(),
                SaveLoadManager::GetSaveDataPath(0).filename().string());
    if (!levels->LastSaveSucceeded()) return;

    SceneObject* walker = runtime.FindObject("Walker");
    glm::vec3 before = walker ? walker->GetTransform().Position() : glm::vec3(0);
    if (walker) walker->GetTransform().SetPosition({50, 0, 50});
    size_t destroyed = 0;
    for (SaveableObject* s : runtime.FindObjectsOfType<SaveableObject>())
        if (s->GetSceneObject().Name() != "Walker") {
            Object::Destroy(&s->GetSceneObject());
            ++destroyed;
        }
    runtime.Tick(HEADLESS_FRAME_TIME);
    report.Line("save: {}{} other saveable(s) destroyed",
                walker ? "walker moved away to (50.00, 0.00, 50.00); " : "", destroyed);

    levels->TryLoadGame(0);
    runtime.Tick(HEADLESS_FRAME_TIME);
    if (walker) {
        glm::vec3 p = walker->GetTransform().Position();
        report.Line(
            "load: slot 0 put the walker back at ({:.2f}, {:.2f}, {:.2f}) (saved at ({:.2f}, {:.2f}, "
            "{:.2f}))",
            p.x, p.y, p.z, before.x, before.y, before.z);
    }
    std::string names;
    for (SaveableObject* s : runtime.FindObjectsOfType<SaveableObject>())
        names += (names.empty() ? "" : ", ") + s->GetSceneObject().Name();
    report.Line("load: saveable objects in the scene again: {}", names);
}

// What the frame loop did for the sample scene.
void ReportFrames(Runtime& runtime, const NullRenderBackend& renderer, const SampleReport& report,
                  std::ostream& out) {
    const Clock& clock = runtime.GetClock();
    size_t spawned = 0;
    for (auto* spawner : runtime.FindObjectsOfType<sample::SampleSpawner>())
        spawned += spawner->Spawned().size();
    out << fmt::format(
        "report: {} frames drawn by the null renderer through '{}', game time {:.2f} s,\n"
        "        {} fixed steps of {:.3f} s, {} behaviour updates, {} delayed call, {} looped calls,\n"
        "        {} props instantiated from templates, {} routine(s) still running\n",
        renderer.FramesRendered(), renderer.LastCameraName(), clock.time, report.fixedUpdates,
        clock.fixedDeltaTime, report.updates, report.delayedCalls, report.loopedCalls, spawned,
        runtime.RunningRoutineCount());
}

// Offers a few of every shipped item kind to a weight-limited backpack, in definition order, and
// tells what it took and what it refused.
void FillBackpackToItsWeightLimit(SampleReport& report) {
    constexpr float LIMIT = 12.0f;
    constexpr int OFFERED = 4;
    const auto& kinds = ItemDefinition::Definitions();
    std::string names;
    for (const ItemDefinition* kind : kinds)
        names += fmt::format("{}{} ({:.2f} {})", names.empty() ? "" : "; ", kind->FullName(), kind->Weight(),
                             ItemDefinition::WEIGHT_UNIT);
    report.Line("items: {} item kinds in {} categories: {}", kinds.size(),
                ItemCategoryDefinition::Definitions().size(), names);
    std::vector<std::unique_ptr<ItemRestriction>> restrictions;
    restrictions.push_back(std::make_unique<ItemWeightRestriction>(LIMIT));
    ItemContainer backpack(nullptr, "Backpack", 8, std::move(restrictions));
    for (ItemDefinition* kind : kinds) {
        const int accepted = backpack.AddItem(kind->Id(), OFFERED);
        std::string reason;
        if (accepted < OFFERED) {
            const Item one(kind, 1);
            backpack.GetAllowedCount(&one, 1, reason);
        }
        report.Line("items: offered {} x {}: accepted {}, refused {}{}", OFFERED, kind->Name(), accepted,
                    OFFERED - accepted, reason.empty() ? "" : " (" + reason + ")");
    }
    int used = 0;
    for (const auto& slot : backpack) used += slot->HasItem();
    const auto& weight = static_cast<const ItemWeightRestriction&>(*backpack.Restrictions().front());
    report.Line("items: the backpack holds {:.2f} of {:.2f} {} in {} of {} slots", weight.TotalWeight(),
                weight.MaxWeight(), ItemDefinition::WEIGHT_UNIT, used, backpack.Capacity());
}

}  // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    const RunDataFolder dataFolder(options);
    if (!dataFolder.Ready()) {
        err << fmt::format("camper: no data folder could be made for the run: {}\n", dataFolder.Error());
        return 1;
    }
    // Log lines come before, during and after the runtime, so they have a report of their own.
    SampleReport logReport;
    logReport.out = &out;
    int errors = 0;
    int logToken = Log::AddSink([&](const LogEntry& e) {
        if (e.level == LogLevel::Error) ++errors;
        logReport.Line("{}: {}", Log::LevelName(e.level), e.message);
    });

    int exitCode = 0;
    // The player's state is read from this run's data folder, never kept from an earlier run.
    PlayerLocalData::Unload();
    {
        Runtime runtime("Start");
        SampleReport& report = SampleReport::Get();
        report.out = &out;
        NullRenderBackend renderer;
        runtime.SetRenderBackend(&renderer);
        Random::Seed(options.seed);

        const std::vector<SceneEntry>& scenes = SceneCatalogue::Entries();
        const std::string sceneName = !options.scene.empty() ? options.scene
                                      : scenes.empty()       ? std::string()
                                                             : scenes.front().name;
        if (!StartSceneKnown(sceneName, err)) {
            exitCode = 2;
        } else if (std::optional<InputScript> script; !LoadOptionScript(options, script, err)) {
            exitCode = 2;
        } else {
            const int frames = options.frames >= 0 ? options.frames : DEFAULT_FRAMES;
            // The course and the camp play the player's own run unless told how many frames to play.
            const bool ownRun = sceneName == COURSE_SCENE || sceneName == CAMP_SCENE ||
                                sceneName == HAZARDS_SCENE || sceneName == BUILDING_SCENE ||
                                sceneName == SURFACES_SCENE || sceneName == BOOT_SCENE ||
                                sceneName == ROAD_SCENE || sceneName == MAP_SCENE;
            const std::string length = options.frames >= 0 ? fmt::format("{} frames", frames)
                                       : script            ? fmt::format("the script '{}'", options.script)
                                       : ownRun            ? std::string("the player's scripted run")
                                                           : fmt::format("{} frames", frames);
            out << fmt::format(
                "camper: headless run of scene '{}', {} at {:.0f} frames per second, seed {}\n", sceneName,
                length, 1.0f / HEADLESS_FRAME_TIME, options.seed);
            out << dataFolder.Line();
            StartupHooks::RunAll();
            if (auto* settings = sample::SampleWorldSettings::Instance())
                report.Line("start-up: {} hook(s) ran; SampleWorldSettings {}", StartupHooks::Count(),
                            settings->ResourcePath().empty() ? "made with defaults"
                                                             : "loaded from " + settings->ResourcePath());
            const auto& items = sample::SampleItemDefinition::Definitions();
            std::string names;
            for (const auto* item : items) names += (names.empty() ? "" : "; ") + item->FullName();
            report.Line("definitions: {} sample items ({}) in {} categories", items.size(), names,
                        sample::SampleCategoryDefinition::Definitions().size());
            FillBackpackToItsWeightLimit(report);

            // With no scene asked for, the run boots first: services, sign-in, cloud copy, the first map;
            // then it plays the main road on that map: on foot to the van, a drive, and out again.
            if (options.scene.empty() && !script && SceneCatalogue::Find(BOOT_SCENE) &&
                (!PlayBoot(runtime, report) ||
                 (SceneCatalogue::Find(MAP_SCENE) && !PlayMainRoad(runtime, report))))
                exitCode = 1;
            Scene* scene = SceneLoader::Load(sceneName);
            if (!scene) {
                err << fmt::format("camper: the scene '{}' could not be loaded\n", sceneName);
                exitCode = 1;
            } else {
                Camera* camera = Camera::Main();
                report.Line(
                    "scene '{}' is open with {} root objects; main camera '{}' (field of view {:.0f})",
                    scene->Name(), scene->RootCount(), camera ? camera->Name() : "none",
                    camera ? camera->FieldOfView() : 0.0f);
                // A script given on the command line plays in the start scene, in place of its own.
                const InputScript* given = script ? &*script : nullptr;
                if (sceneName == COURSE_SCENE) {
                    if (!PlayCourse(runtime, report, options.frames, given)) exitCode = 1;
                    // The player's own run goes on to the body's limits on the same course.
                    if (!given && options.frames < 0 && !PlayBody(runtime, report)) exitCode = 1;
                } else if (sceneName == CAMP_SCENE) {
                    if (!PlayCamp(runtime, report, options.frames, given)) exitCode = 1;
                    // The player's own run goes on to the survival loop in the same camp, then to what the
                    // hands hold.
                    if (!given && options.frames < 0 && !PlaySurvival(runtime, report)) exitCode = 1;
                    if (!given && options.frames < 0 && !PlayWieldables(runtime, report)) exitCode = 1;
                } else if (sceneName == HAZARDS_SCENE && !given) {
                    if (!PlayHazards(runtime, report, options.frames)) exitCode = 1;
                } else if (sceneName == EVENING_SCENE && !given) {
                    if (!PlayEvening(runtime, report)) exitCode = 1;
                } else if (sceneName == SURFACES_SCENE && !given) {
                    if (!PlaySurfaces(runtime, report, options.frames)) exitCode = 1;
                } else if (sceneName == INTERFACE_SCENE && !given) {
                    if (!PlayInterface(runtime, report)) exitCode = 1;
                } else if (sceneName == BOOT_SCENE && !given) {
                    if (!PlayBoot(runtime, report)) exitCode = 1;
                } else if (sceneName == BUILDING_SCENE && !given) {
                    if (!PlayBuilding(runtime, report)) exitCode = 1;
                } else if (sceneName == ROAD_SCENE && !given) {
                    if (!PlayRoad(runtime, report)) exitCode = 1;
                } else if (sceneName == MAP_SCENE && !given) {
                    // The map's van is the player's current one, which the boot gives.
                    if (!PlayBoot(runtime, report) || !PlayMainRoad(runtime, report)) exitCode = 1;
                } else {
                    if (given)
                        PlayScript(runtime, report, "script", *given, options.frames);
                    else
                        runtime.RunFrames(frames, HEADLESS_FRAME_TIME);
                    ReportSounds(report);
                    SaveAndRestore(runtime, report);
                    ReportFrames(runtime, renderer, report, out);
                    // With no scene asked for, the run goes on to the player on the movement course.
                    if (options.scene.empty() && SceneCatalogue::Find(COURSE_SCENE) &&
                        (!PlayCourse(runtime, report, -1) || !PlayBody(runtime, report)))
                        exitCode = 1;
                    // And then to the camp, where it picks something up, eats, drinks, crafts and repairs.
                    if (options.scene.empty() && SceneCatalogue::Find(CAMP_SCENE) &&
                        (!PlayCamp(runtime, report, -1) || !PlaySurvival(runtime, report) ||
                         !PlayWieldables(runtime, report)))
                        exitCode = 1;
                    // And last to the sample interface, clicked by a scripted pointer.
                    if (options.scene.empty() && SceneCatalogue::Find(INTERFACE_SCENE) &&
                        !PlayInterface(runtime, report))
                        exitCode = 1;
                    // Then the hazards walk, where the world hurts and feeds the player.
                    if (options.scene.empty() && SceneCatalogue::Find(HAZARDS_SCENE) &&
                        !PlayHazards(runtime, report, -1))
                        exitCode = 1;
                    // And the evening, with a door, a torch and a night's sleep.
                    if (options.scene.empty() && SceneCatalogue::Find(EVENING_SCENE) &&
                        !PlayEvening(runtime, report))
                        exitCode = 1;
                    // And to the building clearing, where the player builds a floor and a wall.
                    if (options.scene.empty() && SceneCatalogue::Find(BUILDING_SCENE) &&
                        !PlayBuilding(runtime, report))
                        exitCode = 1;
                    // Then to the surfaces: steps, a landing, a clattering box and rewarded videos.
                    if (options.scene.empty() && SceneCatalogue::Find(SURFACES_SCENE) &&
                        !PlaySurfaces(runtime, report, -1))
                        exitCode = 1;
                    // Last, the van on the driving course, until its tank runs dry and the period ends.
                    if (options.scene.empty() && SceneCatalogue::Find(ROAD_SCENE) &&
                        !PlayRoad(runtime, report))
                        exitCode = 1;
                }
            }
        }
    }
    Log::RemoveSink(logToken);
    if (exitCode == 0 && errors > 0) exitCode = 1;
    return exitCode;
}
