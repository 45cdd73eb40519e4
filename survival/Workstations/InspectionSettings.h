#pragma once

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "foundation/Audio/AudioDataSO.h"

// What a workstation does as it opens or closes: a sound at the station and the designer's calls.
struct InspectionSettings {
    CAMPER_RECORD(InspectionSettings, Audio, Event)

    // Optional.
    engine::Ref<AudioDataSO> Audio;
    engine::DesignerEvent Event;
};
