#include "ui/Panels/CanvasPanelUI.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(CanvasPanelUI)

CAMPER_DEFINE_FIELDS(CanvasPanelUI)

void CanvasPanelUI::OnCreate() {
    _canvasGroup = GetSceneObject().GetComponent<engine::CanvasGroup>();
    if (engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        group->SetAlpha(0.0f);
    }
}

void CanvasPanelUI::OnShowPanel(bool show) {
    engine::CanvasGroup* group = _canvasGroup.Get();
    if (!group) return;
    if (Has(CanvasShowMode::EnableInteractable)) group->SetInteractable(show);
    if (Has(CanvasShowMode::BlockRaycasts)) group->SetBlocksRaycasts(show);
    if (Has(CanvasShowMode::AlphaToOne)) group->SetAlpha(show ? 1.0f : 0.0f);
}
