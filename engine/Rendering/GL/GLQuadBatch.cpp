/*
 * Collects quads as vertices and indices on the CPU, noting where the texture changes, then
 * uploads them once and draws one index range per texture run. The order of calls is Begin, then
 * SetTexture and Add as often as needed, then Flush, which leaves the batch empty.
 */
#include "engine/Rendering/GL/GLQuadBatch.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void GLQuadBatch::Begin(int targetWidth, int targetHeight) {
    _batch.Clear();
    _runs.clear();
    _target = glm::vec2(static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    _sampling = {};
}

void GLQuadBatch::SetTexture(unsigned texture, bool coverageOnly) {
    _sampling = {texture, coverageOnly, false};
}

void GLQuadBatch::Add(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const Color& color) {
    // SetTexture leaves the third sampling field false, so texture and coverage are enough to tell
    // two runs apart.
    if (_runs.empty() || _runs.back().sampling.texture != _sampling.texture ||
        _runs.back().sampling.coverage != _sampling.coverage)
        _runs.push_back({_sampling, static_cast<uint32_t>(_batch.indices.size())});
    const auto first = static_cast<uint32_t>(_batch.vertices.size());
    _batch.vertices.push_back({{min, 0.0f}, uvMin, color});
    _batch.vertices.push_back({{max.x, min.y, 0.0f}, {uvMax.x, uvMin.y}, color});
    _batch.vertices.push_back({{max, 0.0f}, uvMax, color});
    _batch.vertices.push_back({{min.x, max.y, 0.0f}, {uvMin.x, uvMax.y}, color});
    // Two triangles share the corner diagonal: the second quad starts at vertex 4 and adds 4, 5,
    // 6, 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _batch.indices.push_back(first + i);
}

void GLQuadBatch::Flush() {
    if (!_runs.empty()) {
        const UiBatch* batches[] = {&_batch};
        _triangles.Upload(batches);
        _triangles.Begin(glm::ortho(0.0f, _target.x, _target.y, 0.0f, -1.0f, 1.0f), false);
        for (size_t i = 0; i < _runs.size(); ++i) {
            // A run ends where the next begins, the last one at the end of the indices: runs
            // starting at 0 and 12 with 18 indices draw 12 and 6.
            const uint32_t end = i + 1 < _runs.size() ? _runs[i + 1].firstIndex
                                                      : static_cast<uint32_t>(_batch.indices.size());
            _triangles.Draw(0, _runs[i].firstIndex, end - _runs[i].firstIndex, _runs[i].sampling);
        }
        _triangles.End();
    }
    _batch.Clear();
    _runs.clear();
}

}  // namespace engine
