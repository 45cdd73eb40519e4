#pragma once

#include <cstdint>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Math/Color.h"
#include "engine/Math/Types.h"

namespace engine {

class Camera;
class FontAtlas;
class ImageAsset;
class RenderTexture;

// What an interface quad samples. `source` is the ImageAsset, FontAtlas or RenderTexture its kind names;
// White samples nothing (plain colour). A source can go while a batch still names it (an image unloaded,
// a render texture dropped) without the batch hearing of it, so `keeper` watches what owns it: a back
// end draws nothing of a texture that is not `Alive()` and never follows its pointer. An image's or a
// render texture's uv v = 0 is its bottom row; a glyph atlas is read in its own uvs (FontAtlas::GlyphQuad,
// v = 0 at its top row).
enum class UiTextureKind : uint8_t { White, Image, Coverage, RenderTarget };

struct UiTexture {
    UiTextureKind kind = UiTextureKind::White;
    const void* source = nullptr;
    // The object whose life the source shares, when `watched`; otherwise the source outlives the batch.
    Ref<Object> keeper;
    bool watched = false;

    static UiTexture Of(const ImageAsset* image);
    // A glyph atlas: its coverage is the alpha. `owner` is the object that holds the atlas, if any.
    static UiTexture Of(const FontAtlas* font, const Object* owner = nullptr);
    static UiTexture Of(const RenderTexture* target);

    bool Alive() const { return !watched || static_cast<bool>(keeper); }
    // The same texture: kind and source.
    friend bool operator==(const UiTexture& a, const UiTexture& b) { return a.kind == b.kind && a.source == b.source; }
};

// Screen-space batches are in screen pixels from the bottom-left corner, y up, at z 0; world-space ones
// in world units. For Image and RenderTarget textures uv v = 0 is the bottom row; Coverage uvs are the
// glyph atlas's own, as FontAtlas gives them (v = 0 is the atlas's first row in `Coverage()`).
struct UiVertex {
    Vector3 position{0.0f};
    Vector2 uv{0.0f};
    Color color;
};

// A run of triangles sharing a texture and a clip rectangle, in draw order.
struct UiDrawCommand {
    UiTexture texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // xMin, yMin, xMax, yMax in the batch's space (screen pixels for screen space); ignored unless clipped.
    bool clipped = false;
    Vector4 clipRect{0.0f};
};

// Everything one canvas draws, rebuilt only when something in it changed.
struct UiBatch {
    bool screenSpace = true;
    // Screen-space batches draw lowest first; equal orders keep the order their canvases were enabled in.
    int sortingOrder = 0;
    // World space: the object layer, so a camera draws the batch only when its culling mask has it.
    uint32_t layer = 0;
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

// How many of a command's indices can be drawn: its range cut to the batch's indices, in whole
// triangles; 0 when it is clipped by a rectangle that is empty or not a number.
uint32_t DrawableIndexCount(const UiBatch& batch, const UiDrawCommand& command);

// A canvas as the drawing back ends see it.
class IUiBatchSource {
public:
    virtual const UiBatch& Batch() const = 0;

protected:
    ~IUiBatchSource() = default;
};

// Brings every canvas's layout and batch up to date before a frame is drawn (the widget layer).
class IUiPreparer {
public:
    virtual void PrepareUi() = 0;

protected:
    ~IUiPreparer() = default;
};

// The canvases enabled in the current runtime, in draw order, for the drawing back ends. The sources
// add and remove themselves; a source outlives its place in the list.
class UiDrawQueue {
public:
    static void Add(IUiBatchSource& source);
    static void Remove(IUiBatchSource& source);
    // The widget layer installs itself; null removes it.
    static void SetPreparer(IUiPreparer* preparer);

    // Runs the preparer, then lists the batches: screen-space ones by sorting order (stable), then the
    // world-space ones in the order they were enabled. Back ends call this once per frame.
    static void Prepare();
    static const std::vector<const UiBatch*>& ScreenSpace();
    static const std::vector<const UiBatch*>& WorldSpace();
};

}  // namespace engine
