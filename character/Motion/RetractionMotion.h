#pragma once

#include "character/Motion/DataMotionBehaviour.h"
#include "character/Motion/RetractionMotionData.h"

class IWieldableRetractionHandlerCC;

// Pulls the hands back as the view nears an obstacle, so a held item does not sink into a wall.
class RetractionMotion final : public DataMotionBehaviour<RetractionMotionData> {
public:
    static constexpr float POSITION_FORCE_MOD = 0.02f;

    void UpdateMotion(float deltaTime) override;

    // 0 with nothing near, towards 1 as the obstacle comes to the view.
    float RetractionFactor = 0.0f;
    bool IsRetracted = false;

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnDataChanged(RetractionMotionData* data) override;

private:
    // The stand-in until the character has a handler of its own.
    IWieldableRetractionHandlerCC* _retractionHandler = nullptr;
    engine::Ref<engine::Object> _handlerObject;
};
