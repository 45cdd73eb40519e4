#include "engine/Physics/MeshCollider.h"

#include <stdexcept>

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
    _reportedBadMesh = false;
    EndShapeEdit();
}

void MeshCollider::SetConvex(bool convex) {
    if (_convex == convex) return;
    _convex = convex;
    ShapeChanged();
}

void MeshCollider::ReleaseMesh() {
    _meshShape.reset();
    _meshData.reset();
}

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
        for (const Vector3& v : _vertices) hull->addPoint(ToBt(v), false);
        hull->recalcLocalAabb();
        hull->setLocalScaling(ToBt(scale));
        hull->setMargin(0.0f);
        return hull;
    }
    if (!_meshShape) {
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(_triangles.size() / 3);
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
    return std::make_unique<btScaledBvhTriangleMeshShape>(_meshShape.get(), ToBt(scale));
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::MeshCollider)
