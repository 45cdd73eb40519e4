#pragma once

#include "engine/Content/EventChannel.h"
#include "engine/Core/Ref.h"
#include "engine/Widgets/CanvasGroup.h"
#include "ui/Character/CharacterUI.h"

// The local player's interface root: one per run, found by the game mode and bound to the player. It
// also hides the whole HUD while a quest dialogue or the game summary is up, and lends the inventory
// screen to the survival book while the book is open.
class PlayerUI : public CharacterUI {
    CAMPER_FIELDS(PlayerUI, CharacterUI, _onSurvivalBookShowScriptableEvent,
                  _onSurvivalBookHideScriptableEvent, _onQuestDialogueShowScriptableEvent,
                  _onQuestDialogueHideScriptableEvent, _onGameSummaryScriptableEvent, canvasGroup)

public:
    // The single local player interface; null when there is none.
    static PlayerUI* LocalUI();

    engine::CanvasGroup* GetCanvasGroup() const { return canvasGroup.Get(); }
    void SetCanvasGroup(engine::CanvasGroup* group) { canvasGroup = group; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnSurvivalBookShow(const engine::EventPayload& payload);
    void OnSurvivalBookHide(const engine::EventPayload& payload);
    void OnQuestDialogueShow(const engine::EventPayload& payload);
    void OnQuestDialogueHide(const engine::EventPayload& payload);
    void OnGameSummary(const engine::EventPayload& payload);
    void SetHudAlpha(float alpha) const;

    // Each may be set in the scene; left empty, the channel of the same name is used.
    engine::Ref<engine::EventChannel> _onSurvivalBookShowScriptableEvent;
    engine::Ref<engine::EventChannel> _onSurvivalBookHideScriptableEvent;
    engine::Ref<engine::EventChannel> _onQuestDialogueShowScriptableEvent;
    engine::Ref<engine::EventChannel> _onQuestDialogueHideScriptableEvent;
    engine::Ref<engine::EventChannel> _onGameSummaryScriptableEvent;
    // The whole HUD's group; optional.
    engine::Ref<engine::CanvasGroup> canvasGroup;

    // The inventory screen is lent only while the book holds it; a hide without a show returns nothing.
    bool _inventoryLent = false;
    // A duplicate interface destroys itself at once and must not touch the local one's slot.
    bool _isDuplicate = false;
};
