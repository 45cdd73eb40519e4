/*
 * Gathers the batches of registered sources once a frame and offers them to the drawing back ends
 * as two lists. Prepare rebuilds both lists from scratch, and they then stand until the next
 * Prepare, except that Remove takes a source's batch out at once. The lists hold pointers into the
 * sources, not copies. The state belongs to the runtime: Add and installing a preparer create it,
 * while the other calls only look it up and do nothing, or give an empty list, when there is none.
 */
#include "engine/Rendering/UiDrawQueue.h"

#include <algorithm>

#include "engine/Content/ImageAsset.h"
#include "engine/Core/Runtime.h"
#include "engine/Rendering/RenderTexture.h"

namespace engine {

UiTexture UiTexture::Of(const ImageAsset* image) {
    if (!image) return {};
    return {UiTextureKind::Image, image, Ref<Object>(const_cast<ImageAsset*>(image)), true};
}

UiTexture UiTexture::Of(const FontAtlas* font, const Object* owner) {
    if (!font) return {};
    // Without an owner the texture is not watched and Alive() stays true, so such an atlas has to
    // outlive the batches that name it.
    return {UiTextureKind::Coverage, font, Ref<Object>(const_cast<Object*>(owner)), owner != nullptr};
}

UiTexture UiTexture::Of(const RenderTexture* target) {
    if (!target) return {};
    return {UiTextureKind::RenderTarget, target, Ref<Object>(const_cast<RenderTexture*>(target)), true};
}

namespace {
struct UiDrawState {
    std::vector<IUiBatchSource*> sources;
    IUiPreparer* preparer = nullptr;
    std::vector<const UiBatch*> screenSpace;
    std::vector<const UiBatch*> worldSpace;
};

// Lets the getters return a reference even when the runtime has no queue state.
const std::vector<const UiBatch*>& NoBatches() {
    static const std::vector<const UiBatch*> none;
    return none;
}
}  // namespace

uint32_t DrawableIndexCount(const UiBatch& batch, const UiDrawCommand& command) {
    if (command.clipped) {
        const Vector4& r = command.clipRect;
        // Written so that a NaN fails too.
        if (!(r.z > r.x && r.w > r.y)) return 0;
    }
    const size_t size = batch.indices.size();
    if (command.firstIndex >= size) return 0;
    // The check above keeps this subtraction from wrapping. With 10 indices, firstIndex 3 and
    // indexCount 9, 7 are left, and rounding down to whole triangles gives 6.
    const size_t count = std::min<size_t>(command.indexCount, size - command.firstIndex);
    return static_cast<uint32_t>(count - count % 3);
}

void UiDrawQueue::Add(IUiBatchSource& source) {
    auto& sources = Service<UiDrawState>().sources;
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}

// Calls the source's virtual Batch(), so a source must remove itself while it is still whole, not
// from a base class destructor.
void UiDrawQueue::Remove(IUiBatchSource& source) {
    UiDrawState* state = FindService<UiDrawState>();
    if (!state) return;
    std::erase(state->sources, &source);
    // A batch listed for this frame must not outlive its source.
    std::erase(state->screenSpace, &source.Batch());
    std::erase(state->worldSpace, &source.Batch());
}

void UiDrawQueue::SetPreparer(IUiPreparer* preparer) {
    if (preparer) {
        Service<UiDrawState>().preparer = preparer;
    } else if (UiDrawState* state = FindService<UiDrawState>()) {
        state->preparer = nullptr;
    }
}

void UiDrawQueue::Prepare() {
    UiDrawState* state = FindService<UiDrawState>();
    if (!state) return;
    // Runs before the sources are walked, so the batches listed below are the ones it has just
    // brought up to date.
    if (state->preparer) state->preparer->PrepareUi();
    state->screenSpace.clear();
    state->worldSpace.clear();
    for (IUiBatchSource* source : state->sources) {
        const UiBatch& batch = source->Batch();
        (batch.screenSpace ? state->screenSpace : state->worldSpace).push_back(&batch);
    }
    std::stable_sort(state->screenSpace.begin(), state->screenSpace.end(),
                     [](const UiBatch* a, const UiBatch* b) { return a->sortingOrder < b->sortingOrder; });
}

const std::vector<const UiBatch*>& UiDrawQueue::ScreenSpace() {
    const UiDrawState* state = FindService<UiDrawState>();
    return state ? state->screenSpace : NoBatches();
}

const std::vector<const UiBatch*>& UiDrawQueue::WorldSpace() {
    const UiDrawState* state = FindService<UiDrawState>();
    return state ? state->worldSpace : NoBatches();
}

}  // namespace engine
