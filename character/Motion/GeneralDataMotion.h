#pragma once

#include "character/Motion/DataMotionBehaviour.h"
#include "character/Motion/GeneralMotionData.h"
#include "engine/Core/Ref.h"

// A motion keyed by one record of the general motion data of the state (its look or strafe sway,
// its jump or landing curves, its fall dip). The record lives inside its asset, so the motion reads
// it through Record(), which is null once that asset is gone.
template <class T, T& (GeneralMotionData::*Pick)()>
class GeneralDataMotion : public DataMotionBehaviour<T> {
protected:
    T* Record() const { return _general ? this->Data() : nullptr; }

    T* GetDataFromPreset(IMotionDataHandler& handler) override {
        GeneralMotionData* general = nullptr;
        handler.TryGetData(general);
        _general = general;
        return general ? &(general->*Pick)() : nullptr;
    }

private:
    engine::Ref<GeneralMotionData> _general;
};
