#pragma once

#include <array>
#include <vector>

#include "ui/Panels/IPanel.h"

// The per-layer stacks of panels: in each of the eight layers only the top panel is visible. Layer -1
// is the free overlay (stacked only when escapable, sharing list 0 without covering it); a layer above
// 7 is outside the stacks. The lists last for the whole run.
class PanelManagerUI {
public:
    static constexpr int FREE_PANEL_INDEX = -1;
    static constexpr int PANELS_LAYER_COUNT = 8;

    static void ShowPanel(IPanel* panel);
    static void HidePanel(IPanel* panel);
    static bool IsPanelStackable(const IPanel& panel);

    // The stack of a layer (clamped to 0..7), top last; for tests and tools.
    static const std::vector<IPanel*>& Layer(int layer);

private:
    static PanelManagerUI& Get();
    std::vector<IPanel*>& List(int layer);

    std::array<std::vector<IPanel*>, PANELS_LAYER_COUNT> _panels;
};
