/*
 * Runs a timed action on the player's overlay and reports what the scene's controls do.
 * StartSampleAction hands the overlay two callbacks, one of which counts the outcome and fades the
 * panel through Fade. The designer actions registered at the end let the scene's controls call the
 * public methods by name.
 */
#include "app/SampleInterface.h"

#include "app/Sample/SampleReport.h"
#include "character/Tweens/TweenExtensions.h"
#include "engine/Content/DesignerEvent.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"
#include "survival/CustomActions/CustomActionArgs.h"
#include "survival/CustomActions/CustomActionManagerUI.h"

namespace sample {

// Without an overlay the start is reported as impossible and not counted.
void SampleInterface::StartSampleAction() {
    CustomActionManagerUI* overlay = CustomActionManagerUI::Instance();
    if (!overlay) {
        SampleReport::Get().Line("interface: there is no overlay to show '{}' on", _description);
        return;
    }
    // Counted and reported before the overlay is called, so if StartAction first ends a running
    // action, that one's line comes after this.
    ++_started;
    SampleReport::Get().Line("interface: '{}' starts, {:.1f} s", _description, _duration);
    // The callbacks may outlive this component (the overlay calls them when it goes).
    engine::Ref<SampleInterface> self(this);
    // Copied into the callbacks because they report the outcome even when the component, and its
    // own string, are gone.
    const std::string description = _description;
    overlay->StartAction(CustomActionArgs(
        _description, _duration, true,
        [self, description] {
            SampleReport::Get().Line("interface: '{}' completed", description);
            // The counters and the fade need the component, so they are skipped once it no longer
            // exists.
            if (SampleInterface* s = self.Get()) {
                ++s->_completed;
                s->Fade(1.0f);
            }
        },
        [self, description] {
            SampleReport::Get().Line("interface: '{}' cancelled", description);
            if (SampleInterface* s = self.Get()) {
                ++s->_cancelled;
                s->Fade(s->_fadedAlpha);
            }
        }));
}

// Does nothing when the panel already has this alpha, so a completion at full alpha starts no
// tween.
void SampleInterface::Fade(float alpha) {
    engine::CanvasGroup* group = _fadeGroup.Get();
    // An action cancelled as the scene closes fades nothing.
    if (!group || group->Alpha() == alpha || !group->GetSceneObject().ActiveInHierarchy() ||
        !engine::Runtime::Current().ServiceScene())
        return;
    TweenExtensions::TweenCanvasGroupAlpha(*group, alpha, _fadeSeconds)->PlayAndRelease(group);
}

void SampleInterface::ReportSlider(float value) { SampleReport::Get().Line("interface: the slider reads {:.2f}", value); }

void SampleInterface::ReportDropdown(int index) {
    SampleReport::Get().Line("interface: the dropdown shows option {}", index);
}

}  // namespace sample

CAMPER_REGISTER_TYPE(sample::SampleInterface)
CAMPER_DEFINE_FIELDS(sample::SampleInterface)
CAMPER_DESIGNER_ACTION(sample::SampleInterface, "StartSampleAction", [](sample::SampleInterface& s) { s.StartSampleAction(); })
CAMPER_DESIGNER_ACTION(sample::SampleInterface, "ReportSlider", [](sample::SampleInterface& s, float v) { s.ReportSlider(v); })
CAMPER_DESIGNER_ACTION(sample::SampleInterface, "ReportDropdown", [](sample::SampleInterface& s, int v) { s.ReportDropdown(v); })
