#pragma once

#include <vector>

#include "engine/Physics/Collider.h"

class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;

namespace engine {

// A triangle mesh: hits report the triangle's index (its position in the triangle list divided by
// three). Convex, the mesh is replaced by its hull, which is what a moving body can carry; a
// non-convex mesh on a dynamic body collides like a kinematic one would.
class MeshCollider : public Collider {
    CAMPER_FIELDS(MeshCollider, Collider, _vertices, _triangles, _convex, _subMeshIndexCounts)
public:
    MeshCollider();
    ~MeshCollider() override;

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    // Three indices per triangle. Throws std::invalid_argument for a count that is not a multiple of
    // three or an index outside the vertices.
    const std::vector<int>& Triangles() const { return _triangles; }
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    // Sub-meshes as consecutive runs of the triangle list, by index count; empty is one sub-mesh of all.
    const std::vector<int>& SubMeshIndexCounts() const { return _subMeshIndexCounts; }
    // Throws std::invalid_argument unless each count is a multiple of three and they add up to the list.
    void SetSubMeshes(std::vector<int> indexCounts);
    int SubMeshCount() const;
    // The first sub-mesh whose triangles include one with the same three indices in the same order as
    // triangle `triangle`; -1 for a triangle outside the list. Worked out once per mesh, so a hit costs
    // one lookup whatever the mesh.
    int SubMeshOfTriangle(int triangle) const;
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) override;

private:
    void ReleaseMesh();
    bool MeshIsValid() const;

    // metres, in the object's space; empty until a designer or the code supplies a mesh
    std::vector<Vector3> _vertices;
    // vertex indices, three per triangle, wound clockwise seen from the front face; empty as above
    std::vector<int> _triangles;
    // use the convex hull; off, since level geometry keeps its concave shape
    bool _convex = false;
    // index counts per sub-mesh; empty for the one sub-mesh most collider meshes are
    std::vector<int> _subMeshIndexCounts;

    void BuildSubMeshTable() const;
    mutable std::vector<int> _triangleSubMesh;
    mutable bool _subMeshTableDirty = true;
    mutable bool _reportedBadSubMeshes = false;

    std::unique_ptr<btTriangleIndexVertexArray> _meshData;
    std::unique_ptr<btBvhTriangleMeshShape> _meshShape;
    bool _reportedBadMesh = false;
};

}  // namespace engine
