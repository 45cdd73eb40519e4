#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Object;
class SceneObject;

// What a field reader needs besides the JSON: where it is (for messages) and how to find objects
// named by path inside the tree being built.
struct ReadContext {
    std::string file;
    // Finds an object by a path of names from the tree's root ("" is the root itself); null when none.
    std::function<SceneObject*(std::string_view path)> findObject;

    // One line naming the file, for anything in content that cannot be used.
    void Problem(std::string_view message) const;
};

// Writing back: references inside `root`'s tree become paths, assets their resource paths.
struct WriteContext {
    const SceneObject* root = nullptr;
    std::string PathOf(const SceneObject& object) const;
};

// Copying a tree: references to objects and components inside the source tree are pointed at their
// copies; references outside it (and to assets) are kept.
struct CopyContext {
    std::unordered_map<const Object*, Object*> copies;
    Object* Map(const Object* source) const {
        auto it = copies.find(source);
        return it == copies.end() ? const_cast<Object*>(source) : it->second;
    }
};

}  // namespace engine
