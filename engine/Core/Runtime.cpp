/*
 * Drives the game one frame at a time and owns the scenes, routines, systems and destruction queue
 * that a frame works through. Tick advances the clock, then runs starts, fixed steps, updates,
 * routines and late updates before it destroys what was queued, compacts the lists and draws.
 * Hooks may change these lists while they are being walked, so removal leaves a null slot, a
 * finished flag or a zero token, and the entries are erased once no loop depends on them. Lists
 * that can refill while being handled are moved out and worked through in batches.
 */
#include "engine/Core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>

#include "engine/Core/Behaviour.h"
#include "engine/Core/Log.h"

namespace engine {
namespace {
// Runtimes alive, oldest first; the newest is current. One torn down out of order is current
// while it tears down and leaves the others as they were.
std::vector<Runtime*>& Alive() {
    static std::vector<Runtime*> alive;
    return alive;
}

// Counts a running loop over the runtime's lists even when a hook throws out of it.
struct IterationGuard {
    // Compact does nothing while this depth is above zero, so slots and indices stay put under a
    // running loop; nested loops each add one.
    int& depth;
    explicit IterationGuard(int& d) : depth(d) { ++depth; }
    ~IterationGuard() { --depth; }
};

// A hook that throws is reported and the loop goes on: one broken behaviour must not stop the game.
template <class F>
void Guarded(Behaviour* b, F&& call) {
    try {
        call(b);
    } catch (const std::exception& e) {
        Log::Error(fmt::format("A hook of '{}' failed: {}", b->Name(), e.what()), b);
    } catch (...) {
        Log::Error(fmt::format("A hook of '{}' failed.", b->Name()), b);
    }
}
// Frame sums of float frame times drift a little below exact multiples of a fixed step.
constexpr double TIME_TOLERANCE = 1e-6;
}  // namespace

Runtime::Runtime(std::string firstSceneName) {
    Alive().push_back(this);
    s_current = this;
    _activeScene = &CreateScene(std::move(firstSceneName));
}

Runtime::~Runtime() {
    // Code run below may ask for the current runtime, which must be this one even when a newer
    // runtime exists.
    s_current = this;
    // Every disable and destroy hook runs while the runtime is still whole. No scene is loaded any
    // more, so what a hook makes meanwhile never wakes; it goes with the rest.
    std::vector<Scene*> all;
    for (auto& scene : _scenes) all.push_back(scene.get());
    for (auto& scene : _dyingScenes) all.push_back(scene.get());
    if (_persistent) all.push_back(_persistent.get());
    if (_holding) all.push_back(_holding.get());
    for (Scene* scene : all) scene->_loaded = false;
    // A destroy hook may create objects in a scene already emptied, so the passes repeat until one
    // finds no roots.
    for (bool again = true; again;) {
        again = false;
        for (Scene* scene : all)
            if (scene->RootCount() > 0) {
                scene->DestroyAll();
                again = true;
            }
    }
    _dyingScenes.clear();
    // Destroying a routine's frame runs the destructors of its locals, so this happens while the
    // open scenes and the services still exist.
    for (auto& state : _routines) Finish(*state);
    _routines.clear();
    _fixedWaiters.clear();
    _endOfFrameWaiters.clear();
    _destroyQueue.clear();
    _scenes.clear();
    _persistent.reset();
    _holding.reset();
    // Services go last, newest first (loaded content among them); a destructor may still reach this
    // runtime's other services.
    _services.Clear();
    std::erase(Alive(), this);
    // With A, B and C alive, destroying B leaves C current, while destroying C makes B current.
    s_current = Alive().empty() ? nullptr : Alive().back();
}

void Runtime::NoRuntime() { throw std::logic_error("no engine runtime exists"); }

// Prefers the active scene, then the newest open scene that is loaded. It returns null during the
// destructor's hooks, since the scenes are marked unloaded first.
Scene* Runtime::ServiceScene() const {
    if (_activeScene && _activeScene->IsLoaded()) return _activeScene;
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it)
        if ((*it)->IsLoaded()) return it->get();
    return nullptr;
}

// ---------------------------------------------------------------- frame loop

void Runtime::Tick(float frameSeconds) {
    Clock& c = _clock;
    ++c.frameCount;
    // NaN, infinite and negative frame times count as 0, so they never reach the clock's sums.
    const float raw = std::isfinite(frameSeconds) && frameSeconds > 0 ? frameSeconds : 0.0f;
    c.unscaledDeltaTime = raw;
    // Only scaled time is capped: with a maximum of 0.1 and a scale of 0.5, a frame of 0.4 adds
    // 0.05 to time but 0.4 to unscaledTime.
    c.deltaTime = std::min(raw, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += raw;
    c.realTime += raw;

    RunPendingStarts();
    RunFixedSteps();
    RunPendingStarts();
    ForEachUpdating([](Behaviour* b) { b->OnUpdate(); });
    RunRoutines();
    RunSystems(_frameSystems, 0);
    ForEachUpdating([](Behaviour* b) { b->OnLateUpdate(); });
    ResumeSideList(_endOfFrameWaiters, RoutineWait::EndOfFrame);
    ProcessDestroyQueue();
    // Destroy hooks can still unregister behaviours and finish routines, so compaction comes after
    // them.
    Compact();
    if (_renderBackend) _renderBackend->Render(*this);
}

void Runtime::RunFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) Tick(frameSeconds);
}

void Runtime::RunFor(float seconds, float frameSeconds) {
    if (frameSeconds <= 0) throw std::invalid_argument("RunFor: the frame time must be positive");
    // Measured in unscaled time, so a time scale of 0 cannot stall the loop. From time 0,
    // RunFor(1, 0.25) runs four frames: the sum 1.0 passes the end at 0.999999.
    const double end = _clock.unscaledTime + seconds - TIME_TOLERANCE;
    while (_clock.unscaledTime < end) Tick(frameSeconds);
}

template <class F>
void Runtime::ForEachUpdating(F&& call) {
    IterationGuard guard(_iterating);
    // The count is fixed up front, so a behaviour enabled by a hook is appended and waits for the
    // next walk. Appending may move the list, hence the indexing.
    const size_t count = _updating.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _updating[i];
        // A null slot belongs to a behaviour disabled since the last Compact; one not yet started
        // gets no update before its OnStart.
        if (b && b->_started) Guarded(b, call);
    }
}

void Runtime::RunPendingStarts() {
    if (_pendingStart.empty()) return;
    IterationGuard guard(_iterating);
    // Starts may enable more behaviours; those start in this same pass.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Behaviour* b = _pendingStart[i];
        if (!b) continue;
        _pendingStart[i] = nullptr;
        b->_startIndex = -1;
        // One disabled meanwhile starts when it is enabled again.
        if (!b->_enableCalled || b->_started) continue;
        // Set before the hook, so a behaviour that disables and enables itself inside OnStart is
        // not queued to start again.
        b->_started = true;
        Guarded(b, [](Behaviour* x) { x->OnStart(); });
    }
    _pendingStart.clear();
}

void Runtime::RunFixedSteps() {
    Clock& c = _clock;
    // While the time scale is 0 no fixed step runs, and the accumulator keeps what it had.
    if (c.fixedDeltaTime <= 0 || c.deltaTime <= 0) return;
    c.fixedAccumulator += c.deltaTime;
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01 for the next frame. With
    // a budget of five steps, a frame of 0.13 runs five, and the 0.03 left is at least one step,
    // so it is dropped below. The tolerance can take the accumulator slightly below zero.
    while (c.fixedAccumulator + TIME_TOLERANCE >= c.fixedDeltaTime && steps < c.maxFixedStepsPerFrame) {
        c.fixedAccumulator -= c.fixedDeltaTime;
        c.fixedTime += c.fixedDeltaTime;
        ++steps;
        c.inFixedStep = true;
        ForEachUpdating([](Behaviour* b) { b->OnFixedUpdate(); });
        RunSystems(_fixedSystems, c.fixedDeltaTime);
        ResumeSideList(_fixedWaiters, RoutineWait::FixedStep);
        c.inFixedStep = false;
        // Behaviours enabled during this step start before the next one, with the fixed-step flag
        // already off.
        RunPendingStarts();
    }
    // A frame too long for the step budget drops the rest rather than carrying a backlog.
    if (c.fixedAccumulator >= c.fixedDeltaTime) c.fixedAccumulator = 0;
}

// ---------------------------------------------------------------- behaviours

void Runtime::RegisterEnabled(Behaviour& b) {
    // The index tests keep a behaviour from being listed twice: one disabled and enabled again
    // before its start still holds its pending slot.
    if (b._updateIndex < 0 && b._frameHooks) {
        b._updateIndex = static_cast<int>(_updating.size());
        _updating.push_back(&b);
    }
    if (!b._started && b._startIndex < 0) {
        b._startIndex = static_cast<int>(_pendingStart.size());
        _pendingStart.push_back(&b);
    }
}

void Runtime::UnregisterEnabled(Behaviour& b) {
    if (b._updateIndex >= 0) {
        // Erasing would shift later entries, breaking their stored indices and any walk in
        // progress. Once enabled again, the behaviour takes a new slot at the end.
        _updating[b._updateIndex] = nullptr;
        b._updateIndex = -1;
        ++_updatingHoles;
    }
}

void Runtime::RemovePendingStart(Behaviour& b) {
    if (b._startIndex >= 0) {
        _pendingStart[b._startIndex] = nullptr;
        b._startIndex = -1;
    }
}

size_t Runtime::UpdatingBehaviourCount() const { return _updating.size() - _updatingHoles; }

void Runtime::Compact() {
    if (_iterating > 0) return;
    if (_updatingHoles > 0) {
        // Packs in place, since the write position never passes the read position: [A, null, B]
        // becomes [A, B], and B's index goes from 2 to 1.
        size_t out = 0;
        for (Behaviour* b : _updating) {
            if (!b) continue;
            b->_updateIndex = static_cast<int>(out);
            _updating[out++] = b;
        }
        _updating.resize(out);
        _updatingHoles = 0;
    }
    std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

// ---------------------------------------------------------------- destruction

void Runtime::QueueDestroy(Object* object) { _destroyQueue.emplace_back(object); }

void Runtime::ProcessDestroyQueue() {
    FreeDyingScenes();
    // Destroy hooks may ask for more destruction; it happens in this same pass.
    while (!_destroyQueue.empty() || !_dyingScenes.empty()) {
        FreeDyingScenes();
        // Moved out because DestroyNow may queue more while the batch is walked; the next turn
        // takes those up. An object destroyed earlier in the batch reads as null and is skipped.
        auto batch = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : batch)
            if (Object* o = ref.Get()) o->DestroyNow();
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle Runtime::StartRoutine(Behaviour& host, Routine routine) {
    if (!routine) return {};
    if (!host.GetSceneObject().ActiveInHierarchy()) {
        Log::Error(fmt::format("Routine not started: the object '{}' is inactive.", host.Name()), &host);
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    // From here the state owns the coroutine frame, which Finish destroys. Resume continues the
    // leaf but tests the root for completion.
    state->root = routine.Release();
    state->leaf = state->root;
    state->host = &host;
    state->scheduler = this;
    state->root.promise().state = state.get();
    _routines.push_back(state);
    host._routines.push_back(state);
    // The first step runs inside this call, so the state must already be listed: if that step ends
    // the routine, Finish takes it off the host's list and the returned handle names a finished
    // routine.
    Resume(*state);
    return RoutineHandle(state);
}

void Runtime::Resume(RoutineState& state) {
    // Cleared before the step, so that a wait found afterwards is one the step itself asked for.
    state.wait = RoutineWait::None;
    state.running = true;
    state.leaf.resume();
    state.running = false;
    if (state.stopRequested || state.root.done()) Finish(state);
}

// Ends a routine once, detaching it from its host and freeing its frame. The entry in _routines
// stays until Compact, which keeps the state alive after the host's list lets go of it.
void Runtime::Finish(RoutineState& state) {
    if (state.finished) return;
    // Set first, because destroying the frame runs destructors that may stop this same routine;
    // that second call then returns at once.
    state.finished = true;
    state.predicate = nullptr;
    if (Behaviour* host = state.host) {
        std::erase_if(host->_routines, [&state](const std::shared_ptr<RoutineState>& s) { return s.get() == &state; });
        state.host = nullptr;
    }
    if (Routine::Handle root = state.root) {
        state.root = {};
        state.leaf = {};
        root.destroy();
    }
}

void Runtime::StopRoutine(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) return;
    // A routine cannot be freed while its own code runs; it ends when it next suspends. It lets go
    // of its host now, which may be freed before then.
    if (state->running) {
        // Resume and CheckPredicate read this flag when the routine's code returns control, and
        // then call Finish.
        state->stopRequested = true;
        if (Behaviour* host = state->host) {
            std::erase_if(host->_routines, [&](const std::shared_ptr<RoutineState>& s) { return s == state; });
            state->host = nullptr;
        }
        return;
    }
    Finish(*state);
}

void Runtime::RoutineFailed(std::string_view message) { Log::Error(message); }

// The list shares ownership, so a routine that ends before the event leaves a valid entry, which
// ResumeSideList skips as finished.
void Runtime::WaitFixedStep(RoutineState& state) { _fixedWaiters.push_back(state.shared_from_this()); }
void Runtime::WaitEndOfFrame(RoutineState& state) { _endOfFrameWaiters.push_back(state.shared_from_this()); }

size_t Runtime::RunningRoutineCount() const {
    size_t n = 0;
    for (const auto& s : _routines) n += !s->finished;
    return n;
}

void Runtime::RunRoutines() {
    IterationGuard guard(_iterating);
    const uint64_t frame = _clock.frameCount;
    // The tolerance lets a wait until 2.0 end in the frame whose time sums to 1.9999995.
    const double now = _clock.time + TIME_TOLERANCE;
    const double real = RealNow() + TIME_TOLERANCE;
    // Routines started during this pass already took their first step; they sit past `count`.
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState* s = _routines[i].get();
        // A waitFrame of 7 holds the routine through frame 7, so frame 8 is the first that may
        // resume it. Resuming a running one would re-enter a coroutine that is not suspended.
        if (s->finished || s->running || s->waitFrame >= frame) continue;
        bool go = false;
        // Fixed-step and end-of-frame waits fall to the default, as ResumeSideList resumes those
        // from their own lists.
        switch (s->wait) {
            case RoutineWait::NextFrame: go = true; break;
            case RoutineWait::Seconds: go = now >= s->resumeAt; break;
            case RoutineWait::RealSeconds: go = real >= s->resumeAt; break;
            case RoutineWait::Until: go = CheckPredicate(*s); break;
            default: break;
        }
        if (go && !s->finished) Resume(*s);
    }
}

bool Runtime::CheckPredicate(RoutineState& s) {
    if (!s.predicate) return true;
    // Held while it runs: the predicate may stop its own routine, which drops the stored one.
    std::function<bool()> predicate = s.predicate;
    // Marked running so that a stop asked for by the predicate only sets stopRequested, instead of
    // freeing the routine under it.
    s.running = true;
    bool result = false;
    try {
        result = predicate();
    } catch (const std::exception& e) {
        Log::Error(fmt::format("A routine's condition failed and the routine was stopped: {}", e.what()));
        s.stopRequested = true;
    } catch (...) {
        Log::Error("A routine's condition failed and the routine was stopped.");
        s.stopRequested = true;
    }
    s.running = false;
    // Returning false after Finish keeps RunRoutines from resuming a frame that is already
    // destroyed.
    if (s.stopRequested) {
        Finish(s);
        return false;
    }
    return result;
}

void Runtime::ResumeSideList(std::vector<std::shared_ptr<RoutineState>>& list, RoutineWait wait) {
    if (list.empty()) return;
    // A routine that waits for the same event again joins the emptied list, so it resumes at the
    // next event and not in this pass.
    auto batch = std::move(list);
    list.clear();
    for (auto& s : batch)
        if (!s->finished && !s->running && s->wait == wait) Resume(*s);
}

// ---------------------------------------------------------------- scenes

Scene& Runtime::CreateScene(std::string name) {
    // Scenes are held by pointer, so the returned reference stays valid when the list grows.
    _scenes.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), _nextSceneHandle++, SceneKind::Open, _clock.time)));
    return *_scenes.back();
}

Scene& Runtime::CreateScene(std::string name, const std::vector<SceneObject*>& roots, bool makeActive) {
    Scene& scene = CreateScene(std::move(name));
    // Kept unloaded while the roots move in, so that nothing wakes until all of them are in place;
    // RefreshActive below then wakes them.
    scene._loaded = false;
    for (SceneObject* root : roots) MoveToScene(*root, scene);
    scene._loaded = true;
    // Active before anything wakes, so what the scene's hooks make lands in it.
    if (makeActive || !_activeScene) _activeScene = &scene;
    for (SceneObject* root : scene.Roots()) root->RefreshActive();
    return scene;
}

void Runtime::SetActiveScene(Scene& scene) {
    if (scene.Kind() != SceneKind::Open) throw std::invalid_argument("only an open scene can be the active scene");
    _activeScene = &scene;
}

void Runtime::UnloadScene(Scene& scene) {
    if (scene.Kind() != SceneKind::Open) {
        Log::Error(fmt::format("The scene '{}' cannot be unloaded.", scene.Name()));
        return;
    }
    // A scene already being unloaded has left _scenes, so a second request does nothing.
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&scene](const auto& p) { return p.get() == &scene; });
    if (it == _scenes.end()) return;
    // The scene closes now, its objects go inactive (disable hooks run, routines end), and they are
    // destroyed at the end of the frame: the code that asked may belong to them and still be running.
    std::unique_ptr<Scene> owned = std::move(*it);
    _scenes.erase(it);
    owned->_loaded = false;
    // The oldest open scene takes over, or none, before the disable hooks below run.
    if (_activeScene == owned.get()) _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
    Scene* raw = owned.get();
    _dyingScenes.push_back(std::move(owned));
    for (SceneObject* root : raw->Roots()) root->RefreshActive();
}

void Runtime::UnloadSceneImmediate(Scene& scene) {
    UnloadScene(scene);
    // Frees all the scenes waiting to die, not just this one, so the caller must not be code that
    // belongs to any of them.
    FreeDyingScenes();
}

void Runtime::FreeDyingScenes() {
    while (!_dyingScenes.empty()) {
        // Destroy hooks may unload further scenes, which the next turn handles. The batch itself
        // is freed only after each of its scenes has been emptied.
        auto dying = std::move(_dyingScenes);
        _dyingScenes.clear();
        for (auto& scene : dying) scene->DestroyAll();
    }
}

std::vector<Scene*> Runtime::OpenScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : _scenes) out.push_back(s.get());
    return out;
}

std::vector<Scene*> Runtime::LiveScenes() const {
    // The holding scene and dying scenes are left out, so FindObject does not search them.
    std::vector<Scene*> out = OpenScenes();
    if (_persistent) out.push_back(_persistent.get());
    return out;
}

Scene* Runtime::FindScene(const std::string& name) const {
    for (const auto& s : _scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene& Runtime::PersistentScene() {
    if (!_persistent)
        _persistent.reset(new Scene("DontDestroyOnLoad", _nextSceneHandle++, SceneKind::Persistent, 0));
    return *_persistent;
}

Scene& Runtime::HoldingScene() {
    if (!_holding) _holding.reset(new Scene("Holding", _nextSceneHandle++, SceneKind::Holding, 0));
    return *_holding;
}

void Runtime::KeepAcrossScenes(SceneObject& object) {
    SceneObject* root = object.Root();
    if (root != &object)
        Log::Warning(fmt::format("'{}' is not a root object; its root '{}' is kept across scenes instead.",
                                 object.Name(), root->Name()),
                     &object);
    MoveToScene(*root, PersistentScene());
}

void Runtime::MoveToScene(SceneObject& object, Scene& scene) {
    // Done before the same-scene test, so a child moved to the scene it is already in still
    // becomes a root.
    if (object.Parent()) object.GetTransform().SetParent(nullptr);
    if (object.GetScene() == &scene || object._destroying) return;
    auto owned = object.Detach();
    if (owned) SceneObject::Adopt(std::move(owned), nullptr, &scene, -1);
}

SceneObject* Runtime::FindObject(const std::string& name) const {
    for (Scene* scene : LiveScenes())
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            SceneObject* found = nullptr;
            scene->RootAt(i)->ForEachInHierarchy(
                [&](SceneObject& o) {
                    if (!found && o.Name() == name) found = &o;
                },
                false);
            if (found) return found;
        }
    return nullptr;
}

// ---------------------------------------------------------------- systems

template <class F>
void Runtime::RunSystems(std::vector<SystemEntry<F>>& systems, float seconds) {
    ++_runningSystems;
    // Systems added during the pass wait for the next one.
    const size_t count = systems.size();
    for (size_t i = 0; i < count; ++i) {
        if (!systems[i].token) continue;
        // A copy: the system may add systems, which can move the list.
        F run = systems[i].run;
        if constexpr (std::is_invocable_v<F, float>)
            run(seconds);
        else
            run();
    }
    // Only the outermost pass erases, and from both lists, since a frame system may remove a
    // fixed-step one. If system 1 of 1, 2 and 3 removes 2, that token becomes 0, and the loop
    // skips it and goes on to 3.
    if (--_runningSystems == 0) {
        std::erase_if(_fixedSystems, [](const auto& e) { return e.token == 0; });
        std::erase_if(_frameSystems, [](const auto& e) { return e.token == 0; });
    }
}

template <class F>
void Runtime::RemoveSystem(std::vector<SystemEntry<F>>& systems, int token) {
    for (auto& e : systems)
        if (e.token == token) e.token = 0;
    // During a pass, erasing would shift the entries under its index, so RunSystems does it at the
    // end.
    if (_runningSystems == 0) std::erase_if(systems, [](const auto& e) { return e.token == 0; });
}

int Runtime::AddFixedStepSystem(FixedStepSystem system) {
    // One counter serves both lists, so a token passed to the other list's remove call matches no
    // system there.
    int token = _nextSystemToken++;
    _fixedSystems.push_back({token, std::move(system)});
    return token;
}

void Runtime::RemoveFixedStepSystem(int token) { RemoveSystem(_fixedSystems, token); }

int Runtime::AddFrameSystem(FrameSystem system) {
    int token = _nextSystemToken++;
    _frameSystems.push_back({token, std::move(system)});
    return token;
}

void Runtime::RemoveFrameSystem(int token) { RemoveSystem(_frameSystems, token); }

}  // namespace engine
