/*
 * Turns equip, holster and unregister requests into edits of a stack and lets one coroutine,
 * C_Switch, catch up with it. The coroutine compares the id of the top entry with the id of what
 * is held, and holsters and equips until the two agree, so a request made during a wait needs no
 * second routine. A guard object in its frame clears the running flag and notes an early end,
 * which SettleCutSwitch repairs at the next run. Once EnsureStackBase has run, entry 0 is never
 * removed, and Top relies on that.
 */
#include "survival/Wieldables/WieldableController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Math/Random.h"
#include "foundation/Utilities/CoroutineUtils.h"
#include "foundation/Utilities/DravonExtensions.h"
#include "survival/Wieldables/NullWieldable.h"
#include "survival/Wieldables/Wieldable.h"

CAMPER_REGISTER_TYPE(WieldableController)

namespace {
float ClampHolsterSpeed(float speed) {
    // A speed that is not a number would make the holster last no time and its sounds unplayable.
    if (std::isnan(speed)) return 1.0f;
    return std::clamp(speed, IWieldableControllerCC::MIN_HOLSTER_SPEED,
                      IWieldableControllerCC::MAX_HOLSTER_SPEED);
}
}  // namespace

// Marks the switch routine as running for as long as its frame lives. When the frame goes before the
// routine reached its end (its host deactivated or destroyed, or a throw), the controller is left idle
// with the cut noted, so the next request or activation settles the wieldable and switches again.
class WieldableController::SwitchRun {
public:
    // Set before the first event is raised, so a listener that makes a request edits the stack
    // without starting a second switch.
    explicit SwitchRun(WieldableController& owner) : _owner(&owner) { owner._switching = true; }
    SwitchRun(const SwitchRun&) = delete;
    SwitchRun& operator=(const SwitchRun&) = delete;
    ~SwitchRun() {
        WieldableController* owner = _owner.Get();
        // The controller may be gone before the frame is; then there is nothing to reset.
        if (!owner) return;
        owner->_switching = false;
        owner->_state = WieldableControllerState::None;
        owner->_updateCoroutine.Reset();
        if (!_finished) owner->_switchCut = true;
    }
    void Finish() { _finished = true; }

private:
    engine::Ref<WieldableController> _owner;
    bool _finished = false;
};

WieldableController::WieldableController() = default;
WieldableController::~WieldableController() = default;

void WieldableController::SetDefaultWieldable(Wieldable* wieldable) {
    _defaultWieldable = wieldable;
}

ICharacter* WieldableController::OwnerCharacter() const {
    // The search up the hierarchy serves registrations made while Character() is still null.
    if (ICharacter* character = Character()) return character;
    return GetSceneObject().GetComponentInParent<ICharacter>(true);
}

engine::Transform* WieldableController::WieldableParent() {
    if (engine::Transform* root = _spawnRoot.Get()) return root;
    return &GetTransform();
}

IWieldable* WieldableController::ActiveWieldable() const {
    IWieldable* active = _activeWieldable.Get();
    // Empty hands are reported as null. A default wieldable in entry 0 is reported like any other.
    return active == &NullWieldable::Instance() ? nullptr : active;
}

// Entry 0, empty hands, exists from the first request on, whichever part asks first.
void WieldableController::EnsureStackBase() {
    if (!_equipStack.empty()) return;
    // Registering may return a new instance, or null if none could be made; empty hands then take
    // the place of the default.
    IWieldable* base = _defaultWieldable ? RegisterWieldable(_defaultWieldable.Get()) : nullptr;
    if (!base) base = RegisterWieldable(&NullWieldable::Instance());
    // This is whatever entry 0 holds, a default wieldable included, so a null request means that
    // one and not necessarily empty hands.
    _nullWieldable = base;
    _defaultWieldable = nullptr;
    _equipStack.push_back(WieldableEntry{0, base, {}});
}

void WieldableController::OnBehaviourStart(ICharacter&) {
    EnsureStackBase();
    StartSwitchIfActive();
}

void WieldableController::OnBehaviourEnable(ICharacter&) {
    if (_equipStack.empty()) return;  // not started yet: the start switches
    // The last test is needed for entry 0: its id 0 equals the active id when nothing is held, so
    // comparing ids alone would miss the first equip.
    if (_switchCut || Top().UniqueId != _activeWieldableId || !_activeWieldable) StartSwitchIfActive();
}

bool WieldableController::IsRegistered(const IWieldable* wieldable) const {
    // A destroyed wieldable can leave a handle that yields null in the registry, so a null
    // argument must be turned away before the search or it could match.
    if (!wieldable) return false;
    return std::any_of(
        _registeredWieldables.begin(), _registeredWieldables.end(),
        [wieldable](const engine::Ref<IWieldable>& known) { return known.Get() == wieldable; });
}

bool WieldableController::CheckRegistered(const IWieldable* wieldable) const {
    if (IsRegistered(wieldable)) return true;
    std::string name(NULL_NAME);
    if (wieldable) {
        const engine::SceneObject* object = wieldable->WieldableObject();
        name = object ? object->Name() : engine::ComponentType::Demangle(typeid(*wieldable).name());
    }
    engine::Log::Error("The wieldable: ''" + name + "'' is not registered.", this);
    return false;
}

int32_t WieldableController::NewUniqueId() const {
    // 0 names empty hands and the active id is the request in force: either would skip a switch.
    for (;;) {
        // The loop has no limit, so a replaced source must sooner or later give a value other than
        // 0 and the active id.
        const int32_t id = _idSource ? _idSource()
                                     : engine::Random::Range(std::numeric_limits<int32_t>::min(),
                                                             std::numeric_limits<int32_t>::max());
        if (id != 0 && id != _activeWieldableId) return id;
    }
}

// Callers must go on with the returned pointer. For a moldpiece it is a new copy, and only the
// copy is registered, so registering the same moldpiece twice makes two copies. Null and known
// wieldables come back unchanged.
IWieldable* WieldableController::RegisterWieldable(IWieldable* wieldable) {
    if (!wieldable || IsRegistered(wieldable)) return wieldable;
    if (engine::SceneObject* object = wieldable->WieldableObject()) {
        engine::Transform* parent = WieldableParent();
        if (DravonExtensions::IsMoldpiece(*object)) {
            const engine::Transform& self = GetTransform();
            engine::SceneObject* copy =
                engine::Instantiate(*object, self.Position(), self.Rotation(), parent);
            IWieldable* instance = copy ? copy->GetComponent<IWieldable>() : nullptr;
            if (!instance) return nullptr;
            wieldable = instance;
        } else {
            object->GetTransform().SetParent(parent);
        }
    }
    // Listed before SetCharacter, so code run by its hook already finds the wieldable registered.
    _registeredWieldables.emplace_back(wieldable);
    wieldable->SetCharacter(OwnerCharacter());
    return wieldable;
}

void WieldableController::UnregisterWieldable(IWieldable* wieldable, bool destroy) {
    if (!CheckRegistered(wieldable)) return;
    // Pushing entry 0's wieldable makes the hands let go before the entries are erased: a stack of
    // base, W becomes base, W, base and ends as base, base.
    if (wieldable == _activeWieldable.Get()) TryEquipWieldable(nullptr, UNREGISTER_HOLSTER_SPEED);
    // Gone from the stack below the top too, so it never comes back into the hands.
    const bool wasTop = Top().Wieldable.Get() == wieldable;
    // Entries with id 0 stay even if they hold this wieldable, because the stack must not become
    // empty; DropDeadEntries puts empty hands into entry 0 once its wieldable is gone.
    std::erase_if(_equipStack, [&](const WieldableEntry& entry) {
        return entry.UniqueId != 0 && entry.Wieldable.Get() == wieldable;
    });
    std::erase_if(_registeredWieldables,
                  [wieldable](const engine::Ref<IWieldable>& known) { return known.Get() == wieldable; });
    // It was wanted but not in the hands, perhaps because another was still being holstered, so
    // the new top may need a switch.
    if (wasTop) StartSwitchIfActive();
    if (destroy)
        if (engine::SceneObject* object = wieldable->WieldableObject()) engine::Object::Destroy(object);
}

bool WieldableController::TryEquipWieldable(IWieldable* wieldable, float holsterSpeed,
                                            std::function<void()> callback) {
    EnsureStackBase();
    if (!wieldable) wieldable = _nullWieldable.Get();
    if (!CheckRegistered(wieldable)) return false;
    if (_equipStack.size() > 1) {
        // Above entry 0 an earlier entry is moved rather than doubled. With base, A, B a request
        // for A gives base, B, A, while a request for B changes nothing and returns false.
        for (size_t i = 1; i < _equipStack.size(); ++i) {
            if (_equipStack[i].Wieldable.Get() != wieldable) continue;
            if (i == _equipStack.size() - 1) return false;
            _equipStack.erase(_equipStack.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // Entry 0's wieldable gets id 0 on each push, so asking for it while it is held leaves the ids
    // equal and causes no switch.
    const int32_t id = wieldable == _nullWieldable.Get() ? 0 : NewUniqueId();
    _equipStack.push_back(WieldableEntry{id, wieldable, std::move(callback)});
    // There is one speed for the controller, not one per entry, so the latest request sets the
    // pace of the next holster.
    _holsterSpeed = ClampHolsterSpeed(holsterSpeed);
    StartSwitchIfActive();
    return true;
}

bool WieldableController::TryHolsterWieldable(IWieldable* wieldable, float holsterSpeed) {
    EnsureStackBase();
    if (!wieldable) wieldable = _nullWieldable.Get();
    // Starts at 1 because entry 0 must stay; a wieldable found only there gives false.
    for (size_t i = 1; i < _equipStack.size(); ++i) {
        if (_equipStack[i].Wieldable.Get() != wieldable) continue;
        const bool wasTop = i == _equipStack.size() - 1;
        _equipStack.erase(_equipStack.begin() + static_cast<std::ptrdiff_t>(i));
        // Taking out a lower entry does not change what the hands should hold, so the speed and
        // the switch are left alone.
        if (wasTop) {
            _holsterSpeed = ClampHolsterSpeed(holsterSpeed);
            StartSwitchIfActive();
        }
        return true;
    }
    return false;
}

void WieldableController::HolsterAll() {
    EnsureStackBase();
    // One entry is certain to exist here, so this only shrinks the stack. The holster runs at the
    // speed last requested.
    _equipStack.resize(1);
    StartSwitchIfActive();
}

void WieldableController::StartSwitchIfActive() {
    // A running switch reads the top again by itself. On an inactive object the edited stack waits
    // for OnBehaviourEnable.
    if (_switching || !GetSceneObject().ActiveInHierarchy()) return;
    engine::RoutineHandle handle = StartRoutine(C_Switch());
    // A switch with nothing to wait for ends inside StartRoutine and leaves no handle.
    if (_switching) _updateCoroutine = handle;
}

void WieldableController::SettleCutSwitch() {
    if (!_switchCut) return;
    _switchCut = false;
    if (auto* wieldable = dynamic_cast<Wieldable*>(_activeWieldable.Get())) {
        // A wieldable that had finished equipping stays in the hands under its id, and the loop
        // decides whether it is still wanted.
        if (wieldable->State() == Wieldable::WieldableStateType::Equipped) return;
        wieldable->SettleCutRoutine();
    }
    // With nothing active, C_Switch skips the holster half and equips the top, even when that is
    // entry 0 with the same id 0.
    _activeWieldable = nullptr;
    _activeWieldableId = 0;
}

// A wieldable destroyed while it had an entry leaves it behind; such entries are dropped.
void WieldableController::DropDeadEntries() {
    std::erase_if(_equipStack,
                  [](const WieldableEntry& entry) { return entry.UniqueId != 0 && !entry.Wieldable; });
    if (!_equipStack.front().Wieldable) _equipStack.front().Wieldable = &NullWieldable::Instance();
}

engine::Routine WieldableController::C_Switch() {
    SwitchRun run(*this);
    SettleCutSwitch();
    for (;;) {
        DropDeadEntries();
        // Ids decide, not pointers: a wieldable held under id 5 and pushed again under id 9 is
        // holstered and then equipped anew.
        if (_activeWieldable && Top().UniqueId != _activeWieldableId) {
            _state = WieldableControllerState::Holstering;
            engine::Ref<IWieldable> old = _activeWieldable;
            HolsteringStarted.Raise(old.Get());
            if (old) co_await old->Holster(_holsterSpeed);
            HolsteringStopped.Raise(old.Get());
            _activeWieldable = nullptr;
            _activeWieldableId = 0;
            // Wieldables may have been destroyed during the wait, so the stack is cleared of them
            // again before its top is read.
            DropDeadEntries();
        }
        // A copy, because listeners and the wait below can let new entries in, and a growing
        // vector would leave a reference dangling.
        const WieldableEntry top = Top();
        if (top.Wieldable.Get() != _activeWieldable.Get()) {
            _state = WieldableControllerState::Equipping;
            // Set before the event and the wait, so ActiveWieldable already names the new one
            // while it is being equipped.
            _activeWieldable = top.Wieldable;
            _activeWieldableId = top.UniqueId;
            engine::Ref<IWieldable> now = _activeWieldable;
            EquippingStarted.Raise(now.Get());
            // Scheduled as equipping starts, so the callback does not wait for its end.
            if (top.EquipCallback) CoroutineUtils::InvokeNextFrame(this, top.EquipCallback);
            if (now) co_await now->Equip();
            EquippingStopped.Raise(now.Get());
        }
        // A request during the wait has changed the top. If B was pushed while A was being
        // equipped, the next round holsters A and equips B.
        if (Top().UniqueId == _activeWieldableId) break;
    }
    run.Finish();
}

CAMPER_DEFINE_FIELDS(WieldableController)
