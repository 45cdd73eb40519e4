/*
 * Builds triangle meshes, either from formulas or from an OBJ file, into parallel vertex arrays
 * and one index list. The round shapes are made of rings around the y axis: CapRings computes
 * them, AddRings joins neighbours, and AddLatheBand writes the triangles. Each builder adds its
 * geometry first, then calls EndSubMesh, which claims the indices added since the last call, and
 * RecalculateBounds, which reads the finished positions.
 */
#include "engine/Rendering/Mesh.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string_view>

#include "engine/Files/AtomicFile.h"

namespace engine {
namespace {
// Starts at 1, so no mesh gets the 0 that GpuMesh::meshId begins with. Atomic, so meshes made on
// different threads do not share an id.
std::atomic<uint64_t> s_nextMeshId{1};
constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
}  // namespace

Mesh::Mesh() : _id(s_nextMeshId++) {}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        _bounds = Bounds();
        return;
    }
    // Seeded with a real vertex so that the box covers the vertices alone: x values of 5 and 7
    // give 5 to 7. Code that changes positions afterwards has to call this again.
    _bounds = Bounds::FromMinMax(positions.front(), positions.front());
    for (const Vector3& p : positions) _bounds.Encapsulate(p);
}

// One index addresses all three arrays, so they have to grow together.
void Mesh::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
}

// With 36 indices already claimed and 42 in the list, the new sub-mesh starts at 36 and has 6.
// Called with nothing new, it adds an empty sub-mesh.
void Mesh::EndSubMesh() {
    const uint32_t first = subMeshes.empty() ? 0 : subMeshes.back().firstIndex + subMeshes.back().indexCount;
    subMeshes.push_back({first, static_cast<uint32_t>(indices.size()) - first});
}

std::unique_ptr<Mesh> Mesh::Box(const Vector3& size) {
    auto mesh = std::make_unique<Mesh>();
    const Vector3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    // Faces do not share vertices because their normals differ, which makes 24 vertices and 36
    // indices. The cross product of v and u has to equal n in every row, or that face's winding
    // turns inward.
    for (const auto& [n, u, v] : faces) {
        const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
        for (int corner = 0; corner < 4; ++corner) {
            const float su = (corner == 1 || corner == 2) ? 1.0f : -1.0f;
            const float sv = corner >= 2 ? 1.0f : -1.0f;
            // For size (2, 4, 6), h is (1, 2, 3), and corner 0 of the +X face is (1, -1, -1) * h =
            // (1, -2, -3).
            mesh->AddVertex((n + u * su + v * sv) * h, n, Vector2(su * 0.5f + 0.5f, sv * 0.5f + 0.5f));
        }
        for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) mesh->indices.push_back(base + i);
    }
    mesh->EndSubMesh();
    mesh->RecalculateBounds();
    return mesh;
}

// Turns the line from (r0, y0) to (r1, y1) around the y axis. In n0 and n1, x is the outward part
// of the normal and y the upward part; z is ignored. `segments` has to be at least 1, since u
// divides by it.
void Mesh::AddLatheBand(int segments, float y0, float r0, float y1, float r1, const Vector3& n0, const Vector3& n1,
                        float v0, float v1) {
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // One column more than segments: the last lies on the first but needs u = 1 instead of 0. With
    // 8 segments that is 9 columns, 18 vertices.
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / segments;
        const float c = std::cos(u * TAU), sn = std::sin(u * TAU);
        AddVertex({c * r0, y0, sn * r0}, glm::normalize(Vector3(c * n0.x, n0.y, sn * n0.x)),
                  {u, v0});
        AddVertex({c * r1, y1, sn * r1}, glm::normalize(Vector3(c * n1.x, n1.y, sn * n1.x)),
                  {u, v1});
    }
    for (int s = 0; s < segments; ++s) {
        // Columns are pairs, first ring then second, so segment 3 starts at base + 6 and uses base
        // + 6 to base + 9.
        const uint32_t a = base + 2 * s;
        for (uint32_t i : {0u, 1u, 3u, 0u, 3u, 2u}) indices.push_back(a + i);
    }
}

namespace {
// The rings of a hemisphere of that radius around (0, centreY, 0).
std::vector<Vector4> CapRings(float radius, float centreY, int capRings, bool top) {
    std::vector<Vector4> out;
    for (int i = 0; i <= capRings; ++i) {
        // From the pole to the equator for the bottom cap, from the equator to the pole for the top.
        const float t = static_cast<float>(i) / capRings;
        const float angle = top ? t * std::numbers::pi_v<float> * 0.5f : -std::numbers::pi_v<float> * 0.5f * (1 - t);
        // Packed as height, ring radius, then the normal's outward and upward parts. For radius 1,
        // centre 0 and two cap rings, the bottom cap has heights -1, -0.71, 0 and radii 0, 0.71,
        // 1.
        out.emplace_back(centreY + std::sin(angle) * radius, std::cos(angle) * radius, std::cos(angle), std::sin(angle));
    }
    return out;
}
}  // namespace

void Mesh::AddRings(const std::vector<Vector4>& rings, int segments) {
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const Vector4& a = rings[i];
        const Vector4& b = rings[i + 1];
        // v follows the ring number, not the height: with 5 rings, the band at i = 2 runs from 0.5
        // to 0.75.
        const float v0 = static_cast<float>(i) / (rings.size() - 1);
        const float v1 = static_cast<float>(i + 1) / (rings.size() - 1);
        AddLatheBand(segments, a.x, a.y, b.x, b.y, {a.z, a.w, 0}, {b.z, b.w, 0}, v0, v1);
    }
}

std::unique_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto mesh = std::make_unique<Mesh>();
    // Each half gets rings / 2 bands, so an odd count loses one, and fewer than 2 would make
    // CapRings divide by zero.
    std::vector<Vector4> list = CapRings(radius, 0.0f, rings / 2, false);
    std::vector<Vector4> top = CapRings(radius, 0.0f, rings / 2, true);
    // The top cap's first ring is the equator, already the last of the bottom cap; keeping both
    // would add a band of no height.
    list.insert(list.end(), top.begin() + 1, top.end());
    mesh->AddRings(list, segments);
    mesh->EndSubMesh();
    mesh->RecalculateBounds();
    return mesh;
}

std::unique_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    auto mesh = std::make_unique<Mesh>();
    // The height includes both caps: height 2 with radius 0.5 gives half = 0.5 and a span of -1 to
    // 1. A height below twice the radius gives a sphere of that radius, taller than asked.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<Vector4> list = CapRings(radius, -half, capRings, false);
    std::vector<Vector4> top = CapRings(radius, half, capRings, true);
    // Both equators are kept here, unlike in Sphere, because the band between them is the straight
    // side.
    list.insert(list.end(), top.begin(), top.end());
    mesh->AddRings(list, segments);
    mesh->EndSubMesh();
    mesh->RecalculateBounds();
    return mesh;
}

std::unique_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto mesh = std::make_unique<Mesh>();
    const float h = height * 0.5f;
    // Both normals point straight out, so the side shades as round without leaning towards the
    // caps.
    mesh->AddLatheBand(segments, -h, radius, h, radius, {1, 0, 0}, {1, 0, 0}, 0.0f, 1.0f);
    // Flat caps: a fan around a centre vertex each.
    for (float side : {-1.0f, 1.0f}) {
        const uint32_t centre = static_cast<uint32_t>(mesh->positions.size());
        mesh->AddVertex({0, side * h, 0}, {0, side, 0}, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            const float a = static_cast<float>(s) / segments * TAU;
            mesh->AddVertex({std::cos(a) * radius, side * h, std::sin(a) * radius}, {0, side, 0},
                            {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s)
            for (uint32_t i : {0u, static_cast<uint32_t>(s + 1), static_cast<uint32_t>(s + 2)})
                mesh->indices.push_back(centre + i);
    }
    mesh->EndSubMesh();
    mesh->RecalculateBounds();
    return mesh;
}

std::unique_ptr<Mesh> Mesh::Plane(float size, int cells) {
    auto mesh = std::make_unique<Mesh>();
    // `cells` has to be at least 1, since uv divides by it. Two cells a side make 9 vertices.
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const Vector2 uv(static_cast<float>(x) / cells, static_cast<float>(z) / cells);
            mesh->AddVertex({(uv.x - 0.5f) * size, 0.0f, (uv.y - 0.5f) * size}, {0, 1, 0}, uv);
        }
    const uint32_t row = static_cast<uint32_t>(cells + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(cells); ++z)
        for (uint32_t x = 0; x < static_cast<uint32_t>(cells); ++x) {
            // With 2 cells, row is 3, so cell (1, 1) has a = 4 and corners 4, 7, 8 and 5. This
            // order winds the triangles to face up, matching the normal.
            const uint32_t a = z * row + x;
            for (uint32_t i : {a, a + row, a + row + 1, a, a + row + 1, a + 1}) mesh->indices.push_back(i);
        }
    mesh->EndSubMesh();
    mesh->RecalculateBounds();
    return mesh;
}

std::unique_ptr<Mesh> Mesh::Quad() {
    auto mesh = std::make_unique<Mesh>();
    // Corners run as in Box, from lower left round to upper left, and the index order below makes
    // the front face -Z, as the normal says.
    for (int corner = 0; corner < 4; ++corner) {
        const float x = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
        const float y = corner >= 2 ? 0.5f : -0.5f;
        mesh->AddVertex({x, y, 0.0f}, {0, 0, -1}, {x + 0.5f, y + 0.5f});
    }
    for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) mesh->indices.push_back(i);
    mesh->EndSubMesh();
    mesh->RecalculateBounds();
    return mesh;
}

namespace {

// The lines of an OBJ file that are positions, normals, texture coordinates, faces, objects, groups,
// smoothing groups or comments; anything else is dropped.
std::string KeptObjStatements(std::string_view obj) {
    // Whole words are compared, so "vw", "usemtl", "mtllib" and lines starting with '#' match none
    // and are dropped.
    static constexpr std::string_view kept[] = {"v", "vn", "vt", "f", "o", "g", "s"};
    std::string out;
    out.reserve(obj.size());
    while (!obj.empty()) {
        // The parser ends a line at either of '\n' and '\r', so this does too.
        const size_t end = obj.find_first_of("\n\r");
        const std::string_view line = obj.substr(0, end);
        obj.remove_prefix(end == std::string_view::npos ? obj.size() : end + 1);
        const size_t start = line.find_first_not_of(" \t");
        // Also skips the empty piece between the two characters of a "\r\n" ending.
        if (start == std::string_view::npos) continue;
        const std::string_view body = line.substr(start);
        const std::string_view word = body.substr(0, body.find_first_of(" \t"));
        if (std::find(std::begin(kept), std::end(kept), word) == std::end(kept)) continue;
        out += body;
        out += '\n';
    }
    return out;
}

}  // namespace

std::unique_ptr<Mesh> Mesh::LoadObj(const std::filesystem::path& file, std::string& error) {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    const ReadResult read = AtomicFile::Read(file);
    if (!read.ok()) {
        error = read.Problem();
        return nullptr;
    }
    // Only the statements a mesh is made of reach the parser. Materials in .mtl files are not ours (the
    // renderer's materials dress the sub-meshes), so no file the OBJ names is ever opened; the parser's
    // extensions (vertex weights and the like) are left out, as it turns their numbers into integers
    // unchecked.
    std::istringstream text(KeptObjStatements(read.contents));
    // The last argument asks the parser for triangles, which is why the loop below can take
    // indices three at a time.
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &text, nullptr, true)) {
        error = err.empty() ? "cannot be read" : err;
        while (!error.empty() && error.back() == '\n') error.pop_back();
        return nullptr;
    }
    auto mesh = std::make_unique<Mesh>();
    const auto vertexCount = static_cast<int>(attrib.vertices.size() / 3);
    const auto normalCount = static_cast<int>(attrib.normals.size() / 3);
    const auto uvCount = static_cast<int>(attrib.texcoords.size() / 2);
    for (const tinyobj::shape_t& shape : shapes) {
        const auto& idx = shape.mesh.indices;
        for (size_t f = 0; f + 2 < idx.size(); f += 3) {
            Vector3 p[3];
            for (int k = 0; k < 3; ++k) {
                const int vi = idx[f + k].vertex_index;
                // A missing position fails the whole load, while a missing normal or uv only falls
                // back to a default below.
                if (vi < 0 || vi >= vertexCount) {
                    error = "a face names a vertex the file does not have";
                    return nullptr;
                }
                p[k] = {attrib.vertices[3 * vi], attrib.vertices[3 * vi + 1], attrib.vertices[3 * vi + 2]};
            }
            Vector3 flat = glm::cross(p[1] - p[0], p[2] - p[0]);
            // Three points on one line, such as x = 0, 1, 2, give a zero cross product, which
            // cannot be normalized; up stands in.
            flat = glm::length(flat) > 0.0f ? glm::normalize(flat) : Vector3(0, 1, 0);
            for (int k = 0; k < 3; ++k) {
                const tinyobj::index_t& i = idx[f + k];
                Vector3 n = flat;
                if (i.normal_index >= 0 && i.normal_index < normalCount)
                    n = {attrib.normals[3 * i.normal_index], attrib.normals[3 * i.normal_index + 1],
                         attrib.normals[3 * i.normal_index + 2]};
                Vector2 uv(0.0f);
                if (i.texcoord_index >= 0 && i.texcoord_index < uvCount)
                    uv = {attrib.texcoords[2 * i.texcoord_index], attrib.texcoords[2 * i.texcoord_index + 1]};
                // Every corner becomes its own vertex, as its normal and uv may differ from its
                // neighbours': 12 triangles make 36 vertices.
                mesh->indices.push_back(static_cast<uint32_t>(mesh->positions.size()));
                mesh->AddVertex(p[k], n, uv);
            }
        }
        const uint32_t closed = mesh->subMeshes.empty() ? 0 : mesh->subMeshes.back().firstIndex + mesh->subMeshes.back().indexCount;
        // A shape without triangles gets no sub-mesh, so sub-mesh numbers can run behind shape
        // numbers.
        if (mesh->indices.size() > closed) mesh->EndSubMesh();
    }
    if (mesh->indices.empty()) {
        error = "has no faces";
        return nullptr;
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace engine
