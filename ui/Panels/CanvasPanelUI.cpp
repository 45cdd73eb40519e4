/*
 * Turns a panel's visibility into canvas group settings. OnCreate finds the group and clears all
 * three settings whatever the mode, which matches a panel that starts invisible; OnShowPanel then
 * changes those the mode names.
 */
#include "ui/Panels/CanvasPanelUI.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(CanvasPanelUI)

CAMPER_DEFINE_FIELDS(CanvasPanelUI)

void CanvasPanelUI::OnCreate() {
    _canvasGroup = GetSceneObject().GetComponent<engine::CanvasGroup>();
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->Set(0.0f, false, false);
}

void CanvasPanelUI::OnShowPanel(bool show) {
    // With mode 5 (1 + 4) the interactable flag and alpha follow show, while raycast blocking is
    // written back as the group already has it.
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group) return;
    // One change for the group, however many of its settings the mode names.
    group->Set(Has(CanvasShowMode::AlphaToOne) ? (show ? 1.0f : 0.0f) : group->Alpha(),
               Has(CanvasShowMode::EnableInteractable) ? show : group->Interactable(),
               Has(CanvasShowMode::BlockRaycasts) ? show : group->BlocksRaycasts());
}
