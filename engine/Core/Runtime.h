#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/ServiceRegistry.h"
#include "engine/Core/FrameRenderer.h"
#include "engine/Routines/Routine.h"
#include "engine/Routines/RoutineScheduler.h"

namespace engine {

class Behaviour;

struct Clock {
    double time = 0;           // scaled game time
    double unscaledTime = 0;
    double fixedTime = 0;
    double realTime = 0;       // headless: the summed unscaled frame times
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
    double fixedAccumulator = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    std::function<double()> realClock;  // seconds since start, set by a real-time front end
};

// Owns the scenes, the clock, the update lists and the routines, and runs the frame loop.
// Exactly one runtime is current at a time: the most recently constructed one still alive.
class Runtime : private IRoutineScheduler {
public:
    // Starts with one empty open scene, the active one.
    explicit Runtime(std::string firstSceneName = "Main");
    // Tears every scene down, running every disable and destroy hook.
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Inline: every service accessor of the game starts here.
    static Runtime& Current() {
        if (!s_current) NoRuntime();
        return *s_current;
    }
    static Runtime* TryCurrent() { return s_current; }

    // The runtime's own services, made on first use and destroyed after every scene when the runtime
    // goes; what any static accessor of the game reaches.
    ServiceRegistry& Services() { return _services; }
    // Counts the times loaded content was let go of (an asset unloaded, the cache reset), so a lookup
    // that holds assets can tell in one comparison whether it must check them again.
    uint64_t ContentDrops() const { return _contentDrops; }
    void CountContentDrop() { ++_contentDrops; }
    // The scene whose services scene-owned accessors hand out: the active scene while it is open,
    // otherwise the newest open scene; null when none is open. A closing scene is never it.
    Scene* ServiceScene() const;

    // One frame: fixed steps, starts, updates, routines, late updates, end of frame, drawing.
    void Tick(float frameSeconds);
    void RunFrames(int frames, float frameSeconds);
    // Runs frames of `frameSeconds` until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float frameSeconds);

    Clock& GetClock() { return _clock; }
    // Seconds of real time since start.
    double RealNow() const override { return _clock.realClock ? _clock.realClock() : _clock.realTime; }
    const Clock& GetClock() const { return _clock; }

    // ---- scenes ----
    Scene& CreateScene(std::string name);
    // Opens a scene holding these root objects; all of them join before any of them wakes, so their
    // hooks can find objects anywhere in the scene. It becomes active first when asked or when no
    // scene is active.
    Scene& CreateScene(std::string name, const std::vector<SceneObject*>& roots, bool makeActive);
    Scene* ActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene& scene);
    // Closes the scene: its objects go inactive now and are destroyed at the end of the frame. The
    // persistent scene cannot be unloaded.
    void UnloadScene(Scene& scene);
    // Closes and destroys at once; for tests and tools, never from the scene's own code.
    void UnloadSceneImmediate(Scene& scene);
    // The open scenes, in the order they were opened; the persistent scene is not among them.
    std::vector<Scene*> OpenScenes() const;
    Scene* FindScene(const std::string& name) const;
    // Where objects kept across scene changes live; made on first use.
    Scene& PersistentScene();
    // Holds templates and other objects outside every open scene; nothing in it runs.
    Scene& HoldingScene();
    // Moves the object's root into the persistent scene.
    void KeepAcrossScenes(SceneObject& object);
    // Moves a root object (with its tree) into another scene; a child is first taken off its parent.
    void MoveToScene(SceneObject& object, Scene& scene);

    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    SceneObject* FindObject(const std::string& name) const;

    // ---- systems ----
    using FixedStepSystem = std::function<void(float)>;
    // Runs in every fixed step after the fixed hooks (the physics world steps here).
    int AddFixedStepSystem(FixedStepSystem system);
    void RemoveFixedStepSystem(int token);
    using FrameSystem = std::function<void()>;
    // Runs once per frame on the main thread, after the routines and before the late updates.
    int AddFrameSystem(FrameSystem system);
    void RemoveFrameSystem(int token);
    // What draws each frame (the render back end); null draws nothing.
    void SetRenderBackend(IFrameRenderer* backend) { _renderBackend = backend; }
    IFrameRenderer* RenderBackend() const { return _renderBackend; }

    // ---- used by the object model ----
    void QueueDestroy(Object* object);
    RoutineHandle StartRoutine(Behaviour& host, Routine routine);
    void StopRoutine(const std::shared_ptr<RoutineState>& state);
    void WaitFixedStep(RoutineState& state) override;
    void WaitEndOfFrame(RoutineState& state) override;
    size_t RunningRoutineCount() const;
    size_t UpdatingBehaviourCount() const;

private:
    [[noreturn]] static void NoRuntime();
    static inline Runtime* s_current = nullptr;

    friend class Behaviour;
    friend class SceneObject;

    uint64_t RoutineFrame() const override { return _clock.frameCount; }
    double RoutineTime() const override { return _clock.time; }
    void RoutineFailed(std::string_view message) override;

    void RegisterEnabled(Behaviour& b);
    void UnregisterEnabled(Behaviour& b);
    void RemovePendingStart(Behaviour& b);
    void RunPendingStarts();
    void RunFixedSteps();
    void RunRoutines();
    void ResumeSideList(std::vector<std::shared_ptr<RoutineState>>& list, RoutineWait wait);
    void Resume(RoutineState& state);
    bool CheckPredicate(RoutineState& state);
    void FreeDyingScenes();
    void Finish(RoutineState& state);
    void ProcessDestroyQueue();
    void Compact();
    std::vector<Scene*> LiveScenes() const;

    template <class F>
    void ForEachUpdating(F&& call);

    Clock _clock;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<std::unique_ptr<Scene>> _dyingScenes;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _holding;
    Scene* _activeScene = nullptr;
    int _nextSceneHandle = 1;

    // Behaviours that are active and enabled, in the order they became so; removed ones leave a
    // hole until the next compaction, so a running loop never sees positions move.
    std::vector<Behaviour*> _updating;
    size_t _updatingHoles = 0;
    std::vector<Behaviour*> _pendingStart;
    int _iterating = 0;

    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::vector<std::shared_ptr<RoutineState>> _fixedWaiters;
    std::vector<std::shared_ptr<RoutineState>> _endOfFrameWaiters;

    std::vector<Ref<Object>> _destroyQueue;
    // Systems removed while the systems run keep their place (token 0) until the loop is over.
    template <class F>
    struct SystemEntry {
        int token;
        F run;
    };
    template <class F>
    void RunSystems(std::vector<SystemEntry<F>>& systems, float seconds);
    template <class F>
    void RemoveSystem(std::vector<SystemEntry<F>>& systems, int token);
    std::vector<SystemEntry<FixedStepSystem>> _fixedSystems;
    std::vector<SystemEntry<FrameSystem>> _frameSystems;
    int _runningSystems = 0;
    int _nextSystemToken = 1;
    IFrameRenderer* _renderBackend = nullptr;
    uint64_t _contentDrops = 0;
    // Last member: its services go after everything else the runtime holds.
    ServiceRegistry _services;
};

// The current runtime's service of type T, made on first use. Throws std::logic_error when no
// runtime exists.
template <class T>
T& Service() {
    return Runtime::Current().Services().Get<T>();
}

// The current runtime's service of type T when one has been made; null otherwise or without a
// runtime. For what may run after the runtime went (destructors, resets) and must not make one.
template <class T>
T* FindService() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->Services().Find<T>() : nullptr;
}

// The service of type T of the scene that owns such services (see Runtime::ServiceScene), made
// on first use; null when no runtime exists or no scene is open.
template <class T>
T* SceneService() {
    Runtime* runtime = Runtime::TryCurrent();
    Scene* scene = runtime ? runtime->ServiceScene() : nullptr;
    return scene ? &scene->Services().Get<T>() : nullptr;
}

template <class T>
T* Runtime::FindFirstObjectOfType(bool includeInactive) const {
    for (Scene* scene : LiveScenes())
        for (size_t i = 0; i < scene->RootCount(); ++i)
            if (T* found = scene->RootAt(i)->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Scene* scene : LiveScenes())
        for (size_t i = 0; i < scene->RootCount(); ++i)
            scene->RootAt(i)->GetComponentsInChildren(out, includeInactive);
    return out;
}

}  // namespace engine
