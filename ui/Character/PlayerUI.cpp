/*
 * Keeps a single local interface in a runtime service and shows or hides the HUD in answer to
 * event channels. OnCreate claims the slot or marks the object as a duplicate, and the later
 * callbacks check that mark before they subscribe or release the slot. Binding to a character and
 * telling the parts are left to the base class.
 */
#include "ui/Character/PlayerUI.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"

CAMPER_REGISTER_TYPE(PlayerUI)

CAMPER_DEFINE_FIELDS(PlayerUI)

namespace {

// The local interface belongs to the runtime, so a new runtime starts without one.
struct LocalPlayerUI {
    engine::Ref<PlayerUI> ui;
};

}  // namespace

PlayerUI* PlayerUI::LocalUI() {
    // Only looks the service up, so asking before any interface exists gives null.
    const LocalPlayerUI* local = engine::FindService<LocalPlayerUI>();
    return local ? local->ui.Get() : nullptr;
}

void PlayerUI::OnCreate() {
    LocalPlayerUI& local = engine::Service<LocalPlayerUI>();
    // A slot whose interface is gone counts as free, so a later interface can take it over.
    if (local.ui && local.ui.Get() != this) {
        _isDuplicate = true;
        engine::Object::Destroy(this);
        return;
    }
    local.ui = this;
}

void PlayerUI::OnEnable() {
    // Destroying the object need not stop this callback from running, so a duplicate must not
    // subscribe here.
    if (_isDuplicate) return;
    using engine::EventChannel;
    // OnDisable reads only the field, so unsubscribing depends on the field holding the channel
    // subscribed to here.
    if (EventChannel* e = EventChannel::Get(_onSurvivalBookShowScriptableEvent, "OnSurvivalBookShow"))
        e->Raised.Add(this, &PlayerUI::OnSurvivalBookShow);
    if (EventChannel* e = EventChannel::Get(_onSurvivalBookHideScriptableEvent, "OnSurvivalBookHide"))
        e->Raised.Add(this, &PlayerUI::OnSurvivalBookHide);
    if (EventChannel* e = EventChannel::Get(_onQuestDialogueShowScriptableEvent, "OnQuestDialogueShow"))
        e->Raised.Add(this, &PlayerUI::OnQuestDialogueShow);
    if (EventChannel* e = EventChannel::Get(_onQuestDialogueHideScriptableEvent, "OnQuestDialogueHide"))
        e->Raised.Add(this, &PlayerUI::OnQuestDialogueHide);
    if (EventChannel* e = EventChannel::Get(_onGameSummaryScriptableEvent, "OnGameSummary"))
        e->Raised.Add(this, &PlayerUI::OnGameSummary);
}

void PlayerUI::OnDisable() {
    if (auto* e = _onSurvivalBookShowScriptableEvent.Get())
        e->Raised.Remove(this, &PlayerUI::OnSurvivalBookShow);
    if (auto* e = _onSurvivalBookHideScriptableEvent.Get())
        e->Raised.Remove(this, &PlayerUI::OnSurvivalBookHide);
    if (auto* e = _onQuestDialogueShowScriptableEvent.Get())
        e->Raised.Remove(this, &PlayerUI::OnQuestDialogueShow);
    if (auto* e = _onQuestDialogueHideScriptableEvent.Get())
        e->Raised.Remove(this, &PlayerUI::OnQuestDialogueHide);
    if (auto* e = _onGameSummaryScriptableEvent.Get()) e->Raised.Remove(this, &PlayerUI::OnGameSummary);
}

void PlayerUI::OnDestroy() {
    // Runs for duplicates as well, since the base must drop its parts and its character listener
    // in either case.
    CharacterUI::OnDestroy();
    if (_isDuplicate) return;
    // The slot is emptied only if it still holds this object, so another interface is never
    // cleared by mistake.
    if (LocalPlayerUI* local = engine::FindService<LocalPlayerUI>(); local && local->ui.Get() == this)
        local->ui = nullptr;
}

void PlayerUI::OnSurvivalBookShow(const engine::EventPayload& /*payload*/) {
    // The inventory screen and the survival book are not in the game yet: nothing to lend.
}

void PlayerUI::OnSurvivalBookHide(const engine::EventPayload& /*payload*/) {
    if (!_inventoryLent) return;
    _inventoryLent = false;
}

void PlayerUI::OnQuestDialogueShow(const engine::EventPayload& /*payload*/) {
    // Only the transparency changes; the object stays active and goes on hearing its channels.
    SetHudAlpha(0.0f);
}
void PlayerUI::OnQuestDialogueHide(const engine::EventPayload& /*payload*/) {
    SetHudAlpha(1.0f);
}
void PlayerUI::OnGameSummary(const engine::EventPayload& /*payload*/) {
    // Within this class, only the end of a quest dialogue brings the alpha back to 1.
    SetHudAlpha(0.0f);
}

void PlayerUI::SetHudAlpha(float alpha) const {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(alpha);
}
