/*
 * Shows and hides the on-screen controls in answer to event channels and to direct calls from the
 * vehicle code. carryingObject is the shared state that decides whether the drop button may come
 * back with the rest. The use button is switched apart from the other controls, through its
 * parent, because it has two looks and two places. OnCreate fills the references this needs before
 * it sets the first look, and DropWatch, started by OnEnable, hides the drop button once nothing
 * is carried.
 */
#include "game/Touch/TactylRig.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Input/Input.h"
#include "game/Events/NamedEvents.h"

CAMPER_REGISTER_TYPE(TactylRig)

CAMPER_DEFINE_FIELDS(TactylRig)

void TactylRig::SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

// The drop button goes too, but carryingObject is left alone, so a later EnableRig can tell
// whether to bring it back. With false the use button stays as it is, which the driving setup
// relies on for its exit button.
void TactylRig::DisableRig(bool disableUseButton) {
    for (const auto* o : {&joystickGO, &touchZoneGO, &runButtonGO, &jumpButtonGO, &crouchButtonGO,
                          &dropButtonGO, &cameraButtonGO})
        SetActive(*o, false);
    if (disableUseButton) DisableUseButton();
}

void TactylRig::EnableRig(bool enableUseButton) {
    for (const auto* o :
         {&joystickGO, &touchZoneGO, &runButtonGO, &jumpButtonGO, &crouchButtonGO, &cameraButtonGO})
        SetActive(*o, true);
    // Kept out of the list above because it returns only while something is carried.
    SetActive(dropButtonGO, carryingObject);
    if (enableUseButton) EnableUseButton();
}

void TactylRig::EnableUseButton() {
    if (engine::RectTransform* parent = _useButtonParentRect.Get()) parent->GetSceneObject().SetActive(true);
}

void TactylRig::DisableUseButton() {
    if (engine::RectTransform* parent = _useButtonParentRect.Get()) parent->GetSceneObject().SetActive(false);
}

bool TactylRig::UseButtonEnabled() const {
    const engine::SceneObject* button = useButton.Get();
    // EnableUseButton and DisableUseButton switch the parent, so the whole hierarchy is checked;
    // the button's own flag would not show that its parent is hidden.
    return button && button->ActiveInHierarchy();
}

void TactylRig::EnableTouchZone() {
    SetActive(touchZoneGO, true);
}
void TactylRig::EnableCameraButton() {
    SetActive(cameraButtonGO, true);
}
void TactylRig::DisableCameraButton() {
    SetActive(cameraButtonGO, false);
}

bool TactylRig::CameraButtonEnabled() const {
    const engine::SceneObject* button = cameraButtonGO.Get();
    return button && button->ActiveInHierarchy();
}

void TactylRig::ChangeUseButtonSprite_Hand() {
    ChangeUseButton(useButtonHandSprite.Get(), useButtonPlayerTransform.Get());
}

void TactylRig::ChangeUseButtonSprite_ExitCar() {
    ChangeUseButton(useButtonExitCarSprite.Get(), useButtonVehicleTransform.Get());
}

// A null place keeps the current position, and without a parent only the sprite changes. It ends
// with the parent switched on even if it was hidden before, so a caller that wants the button
// hidden must disable it afterwards.
void TactylRig::ChangeUseButton(engine::Sprite* sprite, engine::RectTransform* place) {
    if (engine::ButtonSpriteAnimator* animator = _useButtonSpriteAnimator.Get())
        animator->SetSpriteForAllStates(sprite);
    engine::RectTransform* parent = _useButtonParentRect.Get();
    if (!parent) return;
    if (place) parent->SetAnchoredPosition(place->AnchoredPosition());
    // Off and on again so the button redraws in its new place.
    engine::SceneObject& object = parent->GetSceneObject();
    object.SetActive(false);
    object.SetActive(true);
}

void TactylRig::HandleSurvivalBookShow(engine::SceneObject* /*book*/) {
    DisableRig(true);
}
void TactylRig::HandleSurvivalBookHide(engine::SceneObject* /*book*/) {
    EnableRig(true);
}

void TactylRig::HandleObjectCarryStart() {
    SetActive(dropButtonGO, true);
    carryingObject = true;
}

void TactylRig::HandleObjectCarryEnd() {
    // Only the flag is cleared here; the button itself goes at the next pass of DropWatch, up to
    // about 0.33 seconds of game time later.
    carryingObject = false;
}

void TactylRig::OnCreate() {
    if (engine::SceneObject* button = useButton.Get()) {
        if (!_useButtonParentRect)
            if (engine::SceneObject* parent = button->Parent())
                _useButtonParentRect = parent->GetComponent<engine::RectTransform>();
        if (!_useButtonSpriteAnimator)
            _useButtonSpriteAnimator = button->GetComponent<engine::ButtonSpriteAnimator>();
    }
    ChangeUseButtonSprite_Hand();
}

void TactylRig::OnEnable() {
    using engine::EventChannel;
    using engine::EventPayload;
    // Gives null when the payload holds no object pointer, or holds an object that is not a
    // SceneObject.
    auto objectOf = [](const EventPayload& p) {
        const auto* o = std::get_if<engine::Object*>(&p);
        return o ? dynamic_cast<engine::SceneObject*>(*o) : nullptr;
    };
    if (EventChannel* e =
            EventChannel::Get(_onSurvivalBookShowScriptableEvent, NamedEvents::OnSurvivalBookShow))
        _bookShowToken =
            e->Raised.Add([this, objectOf](const EventPayload& p) { HandleSurvivalBookShow(objectOf(p)); });
    if (EventChannel* e =
            EventChannel::Get(_onSurvivalBookHideScriptableEvent, NamedEvents::OnSurvivalBookHide))
        _bookHideToken =
            e->Raised.Add([this, objectOf](const EventPayload& p) { HandleSurvivalBookHide(objectOf(p)); });
    if (EventChannel* e = EventChannel::Get(_onObjectCarryStartEvent, NamedEvents::OnObjectCarryStart))
        _carryStartToken = e->Raised.Add([this](const EventPayload&) { HandleObjectCarryStart(); });
    if (EventChannel* e = EventChannel::Get(_onObjectCarryEndEvent, NamedEvents::OnObjectCarryEnd))
        _carryEndToken = e->Raised.Add([this](const EventPayload&) { HandleObjectCarryEnd(); });
    SetActive(dropButtonGO, false);
    // A routine outlives a disable: one watch at a time.
    if (_dropWatch) StopRoutine(_dropWatch);
    _dropWatch = StartRoutine(DropWatch());
}

// Each token is removed from the channel its field holds now, so a field must not be pointed at
// another channel while the rig is enabled.
void TactylRig::OnDisable() {
    if (auto* e = _onSurvivalBookShowScriptableEvent.Get()) e->Raised.Remove(_bookShowToken);
    if (auto* e = _onSurvivalBookHideScriptableEvent.Get()) e->Raised.Remove(_bookHideToken);
    if (auto* e = _onObjectCarryStartEvent.Get()) e->Raised.Remove(_carryStartToken);
    if (auto* e = _onObjectCarryEndEvent.Get()) e->Raised.Remove(_carryEndToken);
}

engine::Routine TactylRig::DropWatch() {
    for (;;) {
        if (carryingObject) {
            if (engine::Input::GetKeyDown(engine::Key::G)) {
                SetActive(dropButtonGO, false);
                carryingObject = false;
            }
        } else {
            SetActive(dropButtonGO, false);
        }
        co_await engine::Seconds(DROP_WATCH_INTERVAL);
    }
}
