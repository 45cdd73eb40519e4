/*
 * Turns a list of vertices and triangle indices into a Bullet shape: the convex hull of the
 * vertices, or a concave mesh with a bounding-volume tree. The concave shape reads the member
 * vectors in place, so SetMesh swaps them between BeginShapeEdit and EndShapeEdit, once the old
 * shapes are gone. The tree is built once, unscaled, and MakeShape wraps it in the scale asked
 * for. Separately, a table built on the first lookup maps a triangle to its sub-mesh; SetMesh and
 * SetSubMeshes mark it stale.
 */
#include "engine/Physics/MeshCollider.h"

#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"
#include "engine/Physics/Internal/PhysicsWorld.h"

namespace engine {

CAMPER_REGISTER_TYPE(MeshCollider)

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The shape Bullet holds points into the mesh; it goes first.
    BeginShapeEdit();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    // Both checks come before the first change, so a throw leaves the old mesh and its shape as
    // they were.
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("MeshCollider::SetMesh: the triangle list is not a multiple of three");
    for (int index : triangles)
        if (index < 0 || static_cast<size_t>(index) >= vertices.size())
            throw std::invalid_argument(
                fmt::format("MeshCollider::SetMesh: index {} is outside the vertices", index));
    BeginShapeEdit();
    ReleaseMesh();
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    // The old counts describe the old list, so a caller with sub-meshes sets them again after each
    // SetMesh.
    _subMeshIndexCounts.clear();
    _subMeshTableDirty = true;
    _reportedBadMesh = false;
    EndShapeEdit();
}

namespace {

// Whether the counts split a list of `indices` entries into whole triangles with nothing left
// over: {6, 3} fits 9 indices, {6, 6} does not. A zero count passes, as a sub-mesh without
// triangles.
bool CountsFit(const std::vector<int>& counts, size_t indices) {
    size_t total = 0;
    for (int count : counts) {
        if (count < 0 || count % 3 != 0) return false;
        total += static_cast<size_t>(count);
    }
    return total == indices;
}

}  // namespace

void MeshCollider::SetSubMeshes(std::vector<int> indexCounts) {
    if (!CountsFit(indexCounts, _triangles.size()))
        throw std::invalid_argument(
            "MeshCollider::SetSubMeshes: the counts must be multiples of three that add up to the triangle list");
    _subMeshIndexCounts = std::move(indexCounts);
    _subMeshTableDirty = true;
}

int MeshCollider::SubMeshCount() const {
    return CountsFit(_subMeshIndexCounts, _triangles.size()) && !_subMeshIndexCounts.empty()
               ? static_cast<int>(_subMeshIndexCounts.size())
               : 1;
}

void MeshCollider::BuildSubMeshTable() const {
    // Cleared before the checks, so counts that do not fit cost one attempt instead of one per
    // lookup.
    _subMeshTableDirty = false;
    const size_t triangleCount = _triangles.size() / 3;
    _triangleSubMesh.assign(triangleCount, 0);
    if (_subMeshIndexCounts.empty()) return;
    if (!CountsFit(_subMeshIndexCounts, _triangles.size())) {
        if (!_reportedBadSubMeshes)
            Log::Error(fmt::format("MeshCollider on '{}': its sub-mesh counts do not add up to its triangles; "
                                   "it counts as one sub-mesh",
                                   Name()),
                       this);
        _reportedBadSubMeshes = true;
        return;
    }
    // A triangle listed in two sub-meshes belongs to the first, as a search of the lists in order finds.
    const auto key = [&](size_t t) {
        // Only a hash: different triangles may share a key, so `same` compares the indices before
        // a match counts.
        const uint64_t a = static_cast<uint32_t>(_triangles[t * 3]);
        const uint64_t b = static_cast<uint32_t>(_triangles[t * 3 + 1]);
        const uint64_t c = static_cast<uint32_t>(_triangles[t * 3 + 2]);
        return (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ (c + (a << 21) + (b << 42));
    };
    struct First {
        size_t triangle;
        int subMesh;
    };
    std::unordered_multimap<uint64_t, First> firstOf;
    firstOf.reserve(triangleCount);
    const auto same = [&](size_t x, size_t y) {
        return _triangles[x * 3] == _triangles[y * 3] && _triangles[x * 3 + 1] == _triangles[y * 3 + 1] &&
               _triangles[x * 3 + 2] == _triangles[y * 3 + 2];
    };
    // `t` runs on across the sub-meshes. With counts {6, 3}, triangles 0 and 1 go to sub-mesh 0
    // and triangle 2 to sub-mesh 1, unless it repeats the indices of triangle 0 or 1 in the same
    // order; then it goes to 0 as well.
    size_t t = 0;
    for (size_t s = 0; s < _subMeshIndexCounts.size(); ++s) {
        const size_t end = t + static_cast<size_t>(_subMeshIndexCounts[s]) / 3;
        for (; t < end; ++t) {
            const uint64_t k = key(t);
            int owner = static_cast<int>(s);
            const auto [from, to] = firstOf.equal_range(k);
            bool seen = false;
            for (auto it = from; it != to; ++it)
                if (same(it->second.triangle, t)) {
                    owner = it->second.subMesh;
                    seen = true;
                    break;
                }
            if (!seen) firstOf.emplace(k, First{t, owner});
            _triangleSubMesh[t] = owner;
        }
    }
}

int MeshCollider::SubMeshOfTriangle(int triangle) const {
    if (triangle < 0 || static_cast<size_t>(triangle) >= _triangles.size() / 3) return -1;
    if (_subMeshTableDirty || _triangleSubMesh.size() != _triangles.size() / 3) BuildSubMeshTable();
    return _triangleSubMesh[static_cast<size_t>(triangle)];
}

void MeshCollider::SetConvex(bool convex) {
    if (_convex == convex) return;
    _convex = convex;
    ShapeChanged();
}

// The shape refers to the data, so it is dropped first.
void MeshCollider::ReleaseMesh() {
    _meshShape.reset();
    _meshData.reset();
}

// Repeats the checks of SetMesh for fields that content filled in directly, and also turns down an
// empty list, which SetMesh accepts.
bool MeshCollider::MeshIsValid() const {
    if (_triangles.empty() || _triangles.size() % 3 != 0) return false;
    for (int index : _triangles)
        if (index < 0 || static_cast<size_t>(index) >= _vertices.size()) return false;
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vector3& scale) {
    if (!MeshIsValid()) {
        // Content may hold a broken mesh; say so once and stay out of the world until it is fixed.
        if (!_reportedBadMesh && !(_triangles.empty() && _vertices.empty()))
            Log::Error(
                fmt::format(
                    "MeshCollider on '{}': the mesh is not a list of whole triangles over its vertices",
                    Name()),
                this);
        _reportedBadMesh = true;
        return nullptr;
    }
    if (_convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The hull takes in each vertex, used by a triangle or not. `false` puts off the bounding
        // box, which is then worked out once after the loop.
        for (const Vector3& v : _vertices) hull->addPoint(ToBt(v), false);
        hull->recalcLocalAabb();
        hull->setLocalScaling(ToBt(scale));
        hull->setMargin(0.0f);
        return hull;
    }
    // Kept between calls: a new scale, or a switch to convex and back, reuses the tree until
    // SetMesh releases it.
    if (!_meshShape) {
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(_triangles.size() / 3);
        // Bullet keeps these pointers and copies nothing, so neither vector may be resized or
        // reassigned while _meshData lives.
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(_triangles.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(_vertices.size());
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(_vertices.data());
        mesh.m_vertexStride = sizeof(Vector3);
        mesh.m_indexType = PHY_INTEGER;
        mesh.m_vertexType = PHY_FLOAT;
        _meshData = std::make_unique<btTriangleIndexVertexArray>();
        _meshData->addIndexedMesh(mesh, PHY_INTEGER);
        _meshShape = std::make_unique<btBvhTriangleMeshShape>(_meshData.get(), true);
    }
    // The wrapper does not own _meshShape and must be gone before ReleaseMesh runs.
    return std::make_unique<btScaledBvhTriangleMeshShape>(_meshShape.get(), ToBt(scale));
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::MeshCollider)
