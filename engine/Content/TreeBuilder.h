#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Files/JsonText.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;

// Builds object trees from their JSON description and writes them back.
//
// An object is {"name", "tag", "layer", "active", "transform": {"position", "rotation", "scale"},
// "components": [{"$type": "TypeName", fields...}], "children": [objects]}; every member is optional.
// All objects are made first, in the holding scene, and only then are the components' fields read,
// so references to objects anywhere in the tree resolve.
class TreeBuilder {
public:
    // How many levels of objects a tree built from content may have: as many as one file can nest
    // (an object and its "children" list take two of the file's levels), so templates placed inside
    // templates never stack up a deeper tree than a file could hold.
    static constexpr int MAX_DEPTH = kContentFileDepth / 2;

    enum class Paths {
        FromRoot,   // a template: "" is the root, "Child/Grandchild" lies below it
        FromScene,  // a scene: paths start with a root object's name
    };

    // Problems are logged with `file` and the build goes on with what can be used.
    static std::vector<SceneObject*> Build(const nlohmann::json& objects, Paths paths, const std::string& file);
    static nlohmann::json Write(const SceneObject& root);
    // Finds an object by a path of names below `from` ("" is `from` itself).
    static SceneObject* FindByPath(SceneObject& from, std::string_view path);
};

}  // namespace engine
