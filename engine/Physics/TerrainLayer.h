#pragma once

#include "engine/Content/DataAsset.h"
#include "engine/Math/Color.h"

namespace engine {

// One kind of ground painted on a terrain (grass, gravel). The window renderer colours the cells where
// it is the heaviest layer with its colour; the game finds a surface by it.
class TerrainLayer final : public DataAsset {
    CAMPER_FIELDS(TerrainLayer, DataAsset, _color)
public:
    Color LayerColor() const { return _color; }
    void SetLayerColor(const Color& color) { _color = color; }

private:
    // Linear RGB; a mid green, since most painted ground is grass.
    Color _color{0.3f, 0.5f, 0.25f, 1.0f};
};

}  // namespace engine
