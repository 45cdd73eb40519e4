#pragma once

#include <cstdint>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"

namespace engine {

// The numbers are what content uses.
enum class ReflectionProbeTimeSlicingMode { AllFacesAtOnce = 0, IndividualFaces = 1, NoTimeSlicing = 2 };

// Captures the surroundings for reflections when asked. The back ends take the requests at their next
// frame (the window renderer does not draw reflections yet; the null one counts them).
class ReflectionProbe final : public FrameFreeBehaviour {
    CAMPER_FIELDS(ReflectionProbe, FrameFreeBehaviour, _timeSlicingMode)

public:
    ReflectionProbeTimeSlicingMode TimeSlicingMode() const { return _timeSlicingMode; }
    void SetTimeSlicingMode(ReflectionProbeTimeSlicingMode mode) { _timeSlicingMode = mode; }

    // Queues a capture; the id tells it apart from earlier ones.
    int RenderProbe();
    bool IsFinishedRendering(int renderId) const;
    // Captures asked for so far.
    int RenderRequests() const { return _requests; }

    // For the back ends: the probes with a capture waiting (each once, destroyed ones left out), now
    // taken as done.
    static std::vector<ReflectionProbe*> TakePendingRenders();

private:
    ReflectionProbeTimeSlicingMode _timeSlicingMode = ReflectionProbeTimeSlicingMode::AllFacesAtOnce;
    int _requests = 0;
    int _finished = 0;
};

}  // namespace engine
