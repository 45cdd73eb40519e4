#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Content/ImageAsset.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "engine/Rendering/RenderTexture.h"
#include "engine/Widgets/Graphic.h"

namespace engine {

// Any texture drawn over the element's rectangle through a uv rectangle (x, y, width, height; the
// whole texture by default): an image resource, or what a camera draws into.
class RawImage final : public Graphic {
    CAMPER_FIELDS(RawImage, Graphic, _texture, _uvRect)

public:
    ImageAsset* Texture() const { return _texture.Get(); }
    void SetTexture(ImageAsset* texture);
    // What a camera draws into; made at run time, so code sets it. It shows instead of the texture.
    RenderTexture* GetRenderTexture() const { return _renderTexture.Get(); }
    void SetRenderTexture(RenderTexture* target);
    Vector4 UvRect() const { return _uvRect; }
    void SetUvRect(Vector4 uv);

protected:
    void PopulateMesh(Vector2 min, Vector2 max, WidgetGeometry& geometry, std::vector<GraphicPart>& parts) override;

private:
    Ref<ImageAsset> _texture;
    Ref<RenderTexture> _renderTexture;
    Vector4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
