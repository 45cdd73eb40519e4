#pragma once

#include <string>

#include "engine/Content/ImageAsset.h"
#include "engine/Core/Ref.h"
#include "foundation/Audio/AudioDataSO.h"
#include "foundation/Definitions/DataDefinition.h"

// A material constructions are built from (planks, nails, stone), in "BuildMaterials".
class BuildMaterialDefinition final : public DataDefinition<BuildMaterialDefinition> {
    CAMPER_FIELDS(BuildMaterialDefinition, DataDefinition<BuildMaterialDefinition>, _buildMaterialName, _icon,
                  _useAudio)

public:
    const std::string& Name() const override { return _buildMaterialName; }
    void SetName(std::string name) override {
        _buildMaterialName = std::move(name);
        NameChanged();
    }
    engine::ImageAsset* Icon() const override { return _icon.Get(); }
    AudioDataSO* UseAudio() const { return _useAudio.Get(); }
    void SetUseAudio(AudioDataSO* audio) { _useAudio = audio; }

private:
    std::string _buildMaterialName;
    // Shown in the material list of an unfinished construction; none until a designer picks one.
    engine::Ref<engine::ImageAsset> _icon;
    // Played where one unit of it goes into a construction; none is silent.
    engine::Ref<AudioDataSO> _useAudio;
};
