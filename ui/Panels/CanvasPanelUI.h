#pragma once

#include <cstdint>

#include "engine/Core/Ref.h"
#include "engine/Widgets/CanvasGroup.h"
#include "ui/Panels/PanelUI.h"

// A panel presented through the canvas group on its object: hidden, it neither takes input nor blocks
// raycasts and is fully transparent; shown, it does whichever of those its mode names.
class CanvasPanelUI : public PanelUI {
    CAMPER_FIELDS(CanvasPanelUI, PanelUI, _canvasShowMode)

public:
    enum class CanvasShowMode : int32_t {
        None = 0,
        EnableInteractable = 1,
        BlockRaycasts = 2,
        AlphaToOne = 4,
        Everything = 7,
    };

    engine::CanvasGroup* GetCanvasGroup() const { return _canvasGroup.Get(); }
    void SetCanvasShowMode(CanvasShowMode mode) { _canvasShowMode = mode; }

protected:
    void OnCreate() override;
    void OnShowPanel(bool show) override;

private:
    bool Has(CanvasShowMode flag) const {
        return (static_cast<int32_t>(_canvasShowMode) & static_cast<int32_t>(flag)) != 0;
    }

    CanvasShowMode _canvasShowMode = CanvasShowMode::Everything;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};
