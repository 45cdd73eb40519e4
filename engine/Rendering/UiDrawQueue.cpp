#include "engine/Rendering/UiDrawQueue.h"

#include <algorithm>

#include "engine/Core/Runtime.h"

namespace engine {

namespace {
struct UiDrawState {
    std::vector<IUiBatchSource*> sources;
    IUiPreparer* preparer = nullptr;
    std::vector<const UiBatch*> screenSpace;
    std::vector<const UiBatch*> worldSpace;
};

const std::vector<const UiBatch*>& NoBatches() {
    static const std::vector<const UiBatch*> none;
    return none;
}
}  // namespace

void UiDrawQueue::Add(IUiBatchSource& source) {
    auto& sources = Service<UiDrawState>().sources;
    if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}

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
