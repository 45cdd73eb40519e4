#pragma once

#include "engine/Math/Color.h"
#include "engine/Math/Types.h"
#include "engine/Rendering/UiDrawQueue.h"

// A canvas stand-in: a batch written by hand, listed in the current runtime's draw queue while it lives.
class HandMadeUiBatch final : public engine::IUiBatchSource {
public:
    explicit HandMadeUiBatch(bool screenSpace = true, int sortingOrder = 0) {
        batch.screenSpace = screenSpace;
        batch.sortingOrder = sortingOrder;
        engine::UiDrawQueue::Add(*this);
    }
    ~HandMadeUiBatch() { engine::UiDrawQueue::Remove(*this); }
    HandMadeUiBatch(const HandMadeUiBatch&) = delete;
    HandMadeUiBatch& operator=(const HandMadeUiBatch&) = delete;

    const engine::UiBatch& Batch() const override { return batch; }

    // A rectangle across the XY plane at min.z, wound counter-clockwise, as a command of its own; uv
    // uvMin at its bottom-left corner. The reference lasts until the next AddQuad.
    engine::UiDrawCommand& AddQuad(engine::Vector3 min, engine::Vector2 max, engine::Color color,
                                   engine::UiTexture texture = {}, engine::Vector2 uvMin = {0, 0},
                                   engine::Vector2 uvMax = {1, 1}) {
        const auto first = static_cast<uint32_t>(batch.vertices.size());
        const auto firstIndex = static_cast<uint32_t>(batch.indices.size());
        batch.vertices.push_back({min, uvMin, color});
        batch.vertices.push_back({{max.x, min.y, min.z}, {uvMax.x, uvMin.y}, color});
        batch.vertices.push_back({{max.x, max.y, min.z}, uvMax, color});
        batch.vertices.push_back({{min.x, max.y, min.z}, {uvMin.x, uvMax.y}, color});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) batch.indices.push_back(first + i);
        batch.commands.push_back({texture, firstIndex, 6});
        return batch.commands.back();
    }

    engine::UiBatch batch;
};
