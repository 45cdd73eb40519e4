#pragma once

#include <string>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Widgets/CanvasGroup.h"

namespace sample {

// The sample interface scene's timed action: its button's designer event starts it on the player's
// overlay, and the run reads how it ended. A cancelled action fades a panel down by a tween, a completed
// one back up. The other controls report what they were set to.
class SampleInterface final : public engine::Behaviour {
    CAMPER_FIELDS(SampleInterface, engine::Behaviour, _description, _duration, _fadeGroup, _fadedAlpha,
                  _fadeSeconds)

public:
    // Starts the sample action; one already running gets its cancellation (or completion) first.
    void StartSampleAction();
    void ReportSlider(float value);
    void ReportDropdown(int index);

    int Started() const { return _started; }
    int Completed() const { return _completed; }
    int Cancelled() const { return _cancelled; }

private:
    void Fade(float alpha);

    std::string _description = "Sorting the kit";
    float _duration = 1.0f;
    engine::Ref<engine::CanvasGroup> _fadeGroup;
    float _fadedAlpha = 0.35f;
    float _fadeSeconds = 0.5f;

    int _started = 0;
    int _completed = 0;
    int _cancelled = 0;
};

}  // namespace sample
