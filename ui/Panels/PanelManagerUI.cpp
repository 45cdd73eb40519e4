/*
 * Decides which panels are visible by keeping a stack for each layer, shared by the whole program
 * through one service. Showing a panel covers the current top, registers its Escape callback and
 * puts it last in the list; hiding it undoes those steps and uncovers the panel beneath. The lists
 * hold plain pointers and own nothing, so a panel has to be hidden before it is destroyed. Panels
 * that cannot be stacked go straight to ChangeVisibility.
 */
#include "ui/Panels/PanelManagerUI.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "foundation/Input/InputManager.h"

namespace {

// The panels named here are scene components: a panel leaves its stack when it is destroyed.
struct PanelStacks {
    PanelManagerUI manager;
};

// Built from the panel and its Hide alone, so ShowPanel and HidePanel hand the input manager
// matching callbacks.
EscapeCallback HideCallback(IPanel& panel) {
    return EscapeCallback(&panel, &IPanel::Hide);
}

}  // namespace

PanelManagerUI& PanelManagerUI::Get() {
    return engine::Service<PanelStacks>().manager;
}

std::vector<IPanel*>& PanelManagerUI::List(int layer) {
    // The clamp sends layer -1 to list 0, so escapable free panels share it with layer 0.
    std::vector<IPanel*>& list = _panels[static_cast<size_t>(std::clamp(layer, 0, PANELS_LAYER_COUNT - 1))];
    if (list.capacity() == 0) list.reserve(1);
    return list;
}

const std::vector<IPanel*>& PanelManagerUI::Layer(int layer) {
    return Get().List(layer);
}

bool PanelManagerUI::IsPanelStackable(const IPanel& panel) {
    const int layer = panel.PanelLayer();
    if (layer > PANELS_LAYER_COUNT - 1) return false;
    if (layer == FREE_PANEL_INDEX) return panel.CanEscape();
    return true;
}

void PanelManagerUI::ShowPanel(IPanel* panel) {
    if (!panel) {
        engine::Log::Error("Cannot show a null panel.");
        return;
    }
    if (!IsPanelStackable(*panel)) {
        panel->ChangeVisibility(true);
        return;
    }
    std::vector<IPanel*>& list = Get().List(panel->PanelLayer());
    // A panel already on top is left alone, which also keeps its Escape callback from being pushed
    // twice.
    if (!list.empty() && list.back() == panel) return;
    if (!list.empty() && panel->PanelLayer() != FREE_PANEL_INDEX) list.back()->ChangeVisibility(false);
    if (panel->CanEscape())
        if (InputManager* input = InputManager::Instance()) input->PushEscapeCallback(HideCallback(*panel));
    // A panel buried in the stack moves to the top instead of appearing twice: showing A in [A, B,
    // C] gives [B, C, A].
    list.erase(std::remove(list.begin(), list.end(), panel), list.end());
    list.push_back(panel);
    panel->ChangeVisibility(true);
}

void PanelManagerUI::HidePanel(IPanel* panel) {
    if (!panel) {
        engine::Log::Error("Cannot hide a null panel.");
        return;
    }
    if (!IsPanelStackable(*panel)) {
        panel->ChangeVisibility(false);
        return;
    }
    std::vector<IPanel*>& list = Get().List(panel->PanelLayer());
    if (const auto it = std::find(list.begin(), list.end(), panel); it != list.end()) {
        list.erase(it);
        if (panel->CanEscape())
            if (InputManager* input = InputManager::Instance())
                input->PopEscapeCallback(HideCallback(*panel));
        // The panel has left the list by now, so back() is the new top: hiding B in [A, B] shows
        // A. If a covered panel was hidden, the top is already visible and PanelUI ignores the
        // call.
        if (panel->PanelLayer() != FREE_PANEL_INDEX && !list.empty()) list.back()->ChangeVisibility(true);
    }
    // Also reached by a panel that was in no list, so hiding ends with the panel withdrawn either
    // way.
    panel->ChangeVisibility(false);
}
