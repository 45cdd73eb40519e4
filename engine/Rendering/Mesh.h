#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math/Bounds.h"
#include "engine/Math/Types.h"

namespace engine {

// Triangles to draw: one vertex per position/normal/UV triple, indices into them, and sub-meshes (one
// index range each, drawn with the renderer's material of the same slot). UV (0, 0) is the image's
// bottom-left corner, as mesh files have it.
class Mesh {
public:
    struct SubMesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    Mesh();

    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;

    // Around the positions; kept by RecalculateBounds.
    const Bounds& GetBounds() const { return _bounds; }
    void RecalculateBounds();
    // Unique for the run, so a cache of GPU buffers never mistakes a new mesh for a freed one.
    uint64_t Id() const { return _id; }

    // The built-in primitives, centred on their origin, in the sizes MeshRenderer gives their bounds:
    // a 1 m cube; a sphere 1 m across; a capsule and a cylinder 2 m tall and 1 m across, standing on Y;
    // a 10 x 10 m plane facing up; a 1 x 1 m quad in XY facing the camera that looks down +Z.
    static std::unique_ptr<Mesh> Box(const Vector3& size);
    static std::unique_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);
    static std::unique_ptr<Mesh> Capsule(float radius, float height, int segments = 24, int capRings = 8);
    static std::unique_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
    static std::unique_ptr<Mesh> Plane(float size, int cells = 10);
    static std::unique_ptr<Mesh> Quad();

    // A Wavefront OBJ file, triangulated, one sub-mesh per object or group in it, in the game's axes.
    // Faces without normals get flat ones. Null, with the reason in `error`, for a file that cannot be
    // read or has no faces.
    static std::unique_ptr<Mesh> LoadObj(const std::filesystem::path& file, std::string& error);

private:
    void AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv);
    // Closes the indices added since the last sub-mesh into a new one.
    void EndSubMesh();
    // Around the Y axis: a ring of vertices from y0 (normal ny0) to y1 at radius r0 to r1.
    void AddLatheBand(int segments, float y0, float r0, float y1, float r1, const Vector3& n0,
                      const Vector3& n1, float v0, float v1);
    // Bands between rings from the bottom up, each (height, radius, the normal's radial part, its
    // vertical part).
    void AddRings(const std::vector<Vector4>& rings, int segments);

    Bounds _bounds;
    uint64_t _id = 0;
};

}  // namespace engine
