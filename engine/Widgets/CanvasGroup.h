#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"

namespace engine {

// Alpha and input rules for an element and everything below it. Groups combine down the hierarchy
// (alphas multiply, interactable and blocking both need every group to allow them) up to a group that
// ignores its parents. Every change tells the widgets below (`IWidgetListener::OnCanvasGroupChanged`).
class CanvasGroup final : public FrameFreeBehaviour {
    CAMPER_FIELDS(CanvasGroup, FrameFreeBehaviour, _alpha, _interactable, _blocksRaycasts, _ignoreParentGroups)

public:
    float Alpha() const { return _alpha; }
    // Clamped to 0..1; NaN counts as 0.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore);
    // Alpha, interactable and blocking together, told below once (or not at all when none changed).
    void Set(float alpha, bool interactable, bool blocksRaycasts);

    // What the enabled groups at and above `object` allow together.
    static float CombinedAlpha(const SceneObject& object);
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsRaycasts(const SceneObject& object);

protected:
    void OnCreate() override;
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    void Changed();

    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
