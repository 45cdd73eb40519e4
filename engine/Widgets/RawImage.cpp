/*
 * Draws a texture as a plain image through a uv window, with the setters passing each change to
 * SetProperty.
 */
#include "engine/Widgets/RawImage.h"

#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_DEFINE_FIELDS(RawImage)
CAMPER_REGISTER_TYPE(RawImage)

void RawImage::SetTexture(ImageAsset* texture) { SetProperty(_texture, texture); }

void RawImage::SetRenderTexture(RenderTexture* target) { SetProperty(_renderTexture, target); }

void RawImage::SetUvRect(Vector4 uv) {
    // One bad component refuses the whole rectangle, and the old one stays.
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y) || !std::isfinite(uv.z) || !std::isfinite(uv.w)) return;
    SetProperty(_uvRect, uv);
}

void RawImage::PopulateMesh(Vector2 min, Vector2 max, WidgetGeometry& geometry, std::vector<GraphicPart>& parts) {
    SpriteFrame frame;
    frame.uvMin = {_uvRect.x, _uvRect.y};
    // Width and height become a far corner: (0.25, 0, 0.5, 1) spans u from 0.25 to 0.75.
    frame.uvMax = {_uvRect.x + _uvRect.z, _uvRect.y + _uvRect.w};
    BuildImageGeometry(frame, min, max, GetColor(), ImageSettings{}, geometry);
    const RenderTexture* target = _renderTexture.Get();
    SinglePart(geometry, target ? UiTexture::Of(target) : UiTexture::Of(_texture.Get()), parts);
}

}  // namespace engine
