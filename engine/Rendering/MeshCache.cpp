/*
 * Turns a mesh name into a shared mesh pointer, trying the fixed primitives first and then OBJ
 * files. File results sit in a map tied to the loaded content, so a file is read on the first
 * request for a name and later requests are answered from the map. Failures are stored there too,
 * as null.
 */
#include "engine/Rendering/MeshCache.h"

#include <fmt/format.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/Content/ContentRoot.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace engine {
namespace {

// Read from content files, so dropped with the loaded content.
struct MeshFiles {
    // Keyed by the name as asked for; the transparent comparator lets a string_view be looked up
    // without building a string.
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> files;
};

}  // namespace

const Mesh* MeshCache::Primitive(std::string_view name) {
    // Built on the first call and never deleted, so pointers to primitives stay valid even while
    // statics are being destroyed.
    static const auto* primitives = new std::array<std::pair<std::string_view, std::unique_ptr<Mesh>>, 6>{{
        {"Cube", Mesh::Box(Vector3(1.0f))},
        {"Sphere", Mesh::Sphere(0.5f)},
        {"Capsule", Mesh::Capsule(0.5f, 2.0f)},
        {"Cylinder", Mesh::Cylinder(0.5f, 2.0f)},
        {"Plane", Mesh::Plane(10.0f)},
        {"Quad", Mesh::Quad()},
    }};
    for (const auto& [primitive, mesh] : *primitives)
        if (primitive == name) return mesh.get();
    return nullptr;
}

const Mesh* MeshCache::Find(std::string_view name) {
    if (const Mesh* primitive = Primitive(name)) return primitive;
    // Renderers of static lifetime may still ask for bounds while the program ends, after every runtime.
    if (!Runtime::TryCurrent()) return nullptr;
    auto& files = Resources::Derived<MeshFiles>().files;
    if (auto it = files.find(name); it != files.end()) return it->second.get();

    std::string path = Resources::NormalizePath(name);
    // "Meshes/Crate.obj" and "Meshes/Crate" both open Crate.obj, though each spelling gets its own
    // entry and its own mesh.
    if (path.ends_with(".obj")) path.resize(path.size() - 4);
    std::unique_ptr<Mesh> mesh;
    if (path.empty()) {
        Log::Error(fmt::format("The mesh '{}' is outside the resources", name));
    } else {
        const std::filesystem::path file = ContentRoot::ResourcesPath() / (path + ".obj");
        std::error_code ec;
        std::string error;
        if (!std::filesystem::is_regular_file(file, ec))
            Log::Error(fmt::format("The mesh 'Resources/{}.obj' cannot be found", path));
        else if (!(mesh = Mesh::LoadObj(file, error)))
            Log::Error(fmt::format("The mesh 'Resources/{}.obj' cannot be read: {}", path, error));
    }
    const Mesh* raw = mesh.get();
    // A null mesh is stored as well, which keeps a failed name from being read and logged again.
    files.emplace(std::string(name), std::move(mesh));
    return raw;
}

}  // namespace engine
