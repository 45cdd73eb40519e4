/*
 * Builds the mesh for a sprite from the image settings, and answers hit tests and layout sizes
 * from the same sprite. PixelsPerUnit is shared by the mesh and the preferred size, so both follow
 * the canvas's scale. Values read from content are repaired in OnCreate, while later changes are
 * limited in the setters.
 */
#include "engine/Widgets/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/RectTransform.h"

namespace engine {

CAMPER_DEFINE_FIELDS(UiImage)
CAMPER_REGISTER_TYPE(UiImage)

namespace {
// NaN is tested apart because its comparisons are all false, so std::clamp would hand it back
// unchanged.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void UiImage::OnCreate() {
    Graphic::OnCreate();
    // Whatever content held.
    _fillAmount = Clamp01(_fillAmount);
    // The negated comparison also catches NaN. A value from content below 0.01 becomes 1, whereas
    // the setter raises it to 0.01.
    if (!(_pixelsPerUnitMultiplier >= 0.01f) || !std::isfinite(_pixelsPerUnitMultiplier)) _pixelsPerUnitMultiplier = 1.0f;
    SetVerticesDirty();
}

// The sprite decides the preferred size, so this uses the layout variant, unlike the setters
// below.
void UiImage::SetSprite(Sprite* sprite) { SetLayoutProperty(_sprite, sprite); }

void UiImage::SetType(ImageType type) { SetProperty(_type, type); }
void UiImage::SetPreserveAspect(bool preserve) { SetProperty(_preserveAspect, preserve); }
void UiImage::SetFillCenter(bool fill) { SetProperty(_fillCenter, fill); }
void UiImage::SetFillMethod(FillMethod method) { SetProperty(_fillMethod, method); }
void UiImage::SetFillClockwise(bool clockwise) { SetProperty(_fillClockwise, clockwise); }
void UiImage::SetFillOrigin(int origin) { SetProperty(_fillOrigin, origin); }

void UiImage::SetFillAmount(float amount) { SetProperty(_fillAmount, Clamp01(amount)); }

void UiImage::SetPixelsPerUnitMultiplier(float multiplier) {
    SetProperty(_pixelsPerUnitMultiplier, std::isfinite(multiplier) ? std::max(0.01f, multiplier) : 1.0f);
}

float UiImage::PixelsPerUnit() const {
    const float spritePixels = _sprite ? _sprite->PixelsPerUnit() : Sprite::DEFAULT_PIXELS_PER_UNIT;
    const Canvas* canvas = GetCanvas();
    const float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
    // The reference is a divisor, so zero, negative or non-finite values fall back to 100. A
    // sprite at 200 on a reference of 100 gives 2, and 64 pixels of it then prefer 32 units.
    return reference > 0.0f && std::isfinite(reference) ? spritePixels / reference : spritePixels / 100.0f;
}

ImageSettings UiImage::Settings() const {
    ImageSettings s;
    s.type = _type;
    s.preserveAspect = _preserveAspect;
    s.pixelsPerUnitMultiplier = _pixelsPerUnitMultiplier;
    s.fillCenter = _fillCenter;
    s.fillMethod = _fillMethod;
    s.fillOrigin = _fillOrigin;
    s.fillAmount = _fillAmount;
    s.fillClockwise = _fillClockwise;
    return s;
}

void UiImage::PopulateMesh(Vector2 min, Vector2 max, WidgetGeometry& geometry, std::vector<GraphicPart>& parts) {
    SpriteFrame frame;
    if (const Sprite* sprite = _sprite.Get()) frame = sprite->Frame();
    // Replaces the frame's figure with the ratio to the canvas, and is set even without a sprite.
    frame.pixelsPerUnit = PixelsPerUnit();
    ImageSettings settings = Settings();
    // Without a sprite there is nothing to slice or keep the shape of, but a fill still cuts.
    if (!_sprite && settings.type == ImageType::Sliced) settings.type = ImageType::Simple;
    if (!_sprite) settings.preserveAspect = false;
    BuildImageGeometry(frame, min, max, GetColor(), settings, geometry);
    SinglePart(geometry, UiTexture::Of(_sprite ? _sprite->Image() : nullptr), parts);
}

bool UiImage::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    // A threshold of 0, below 0 or NaN turns the alpha test off, so the filter accepts the point
    // without reading a pixel.
    if (!(_alphaHitTestMinimumThreshold > 0.0f) || !_sprite) return true;
    Vector2 local;
    const RectTransform& rect = GetRectTransform();
    if (!RectTransform::ScreenPointToLocalPointInRectangle(rect, screenPoint, eventCamera, local)) return false;
    const WidgetRect r = rect.Rect();
    // An empty rectangle has no point to hit, and its size is about to be a divisor.
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    // Simple and filled images map the rectangle over the whole sprite; a sliced one is read the same
    // way, which is close enough for a hit test.
    const Vector2 normalized((local.x - r.x) / r.width, (local.y - r.y) / r.height);
    // With r.x at -50 and a width of 100, a local x of 25 reads the sprite at 0.75. Alpha equal to
    // the threshold still counts as a hit.
    return _sprite->PixelAtNormalized(normalized).a >= _alphaHitTestMinimumThreshold;
}

float UiImage::PreferredWidth() const {
    if (!_sprite) return 0.0f;
    return _sprite->Rect().z / PixelsPerUnit();
}

float UiImage::PreferredHeight() const {
    if (!_sprite) return 0.0f;
    return _sprite->Rect().w / PixelsPerUnit();
}

}  // namespace engine
