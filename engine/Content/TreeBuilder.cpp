/*
 * Builds live object trees from JSON and writes them back. Building takes two passes: BuildObject
 * makes objects and components from the top down and queues each component with its JSON, then
 * ReadAllFields reads the queued fields. By then the whole tree exists, so a reference may name an
 * object that comes later in the list. The queue points into the caller's JSON, which must stay
 * unchanged until the second pass ends. Unusable entries are reported through the context and then
 * skipped, or the value already there is kept.
 */
#include "engine/Content/TreeBuilder.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/Template.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Runtime.h"
#include "engine/Math/Quat.h"

namespace engine {
namespace {

// A component whose fields wait for the second pass. The json pointer leads into the caller's
// document; root is the top of the tree being built, even for a component that came with a
// template placed deeper down.
struct PendingFields {
    Component* component;
    const nlohmann::json* json;
    SceneObject* root;
};

// Levels of objects from `root` down, root included; walked without recursion.
int TreeDepth(const SceneObject& root) {
    int deepest = 0;
    // A lone root counts as 1, a root with a child and a grandchild as 3.
    std::vector<std::pair<const SceneObject*, int>> open{{&root, 1}};
    while (!open.empty()) {
        // The entry is copied out before pop_back, which ends its life; the pushes below may also
        // move the whole vector.
        const auto [object, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        for (size_t i = 0; i < object->ChildCount(); ++i) open.push_back({object->ChildAt(i), depth + 1});
    }
    return deepest;
}

// Gives a pointer to the text inside the JSON, not a copy, so it is valid only as long as that
// entry. Null stands for an entry that is no object, or has no "$type", or one that is not a text.
const std::string* TypeNameOf(const nlohmann::json& c) {
    if (!c.is_object()) return nullptr;
    auto type = c.find("$type");
    return type != c.end() && type->is_string() ? type->get_ptr<const std::string*>() : nullptr;
}

// The components a template's copy brought, by type name, so that the n-th entry of a type finds the
// n-th component of that type at once, however many entries there are.
class TemplateComponents {
public:
    explicit TemplateComponents(const SceneObject& object) {
        // Index 0 is passed over, as in WriteObject; the transform is handled apart, by
        // ReadTransform.
        for (size_t i = 1; i < object.ComponentCount(); ++i)
            _byType[TypeRegistry::NameOf(*object.ComponentAt(i))].components.push_back(object.ComponentAt(i));
    }
    // The next one of that type not yet given to an entry; null when none is left.
    Component* Take(const std::string& typeName) {
        auto it = _byType.find(typeName);
        // With two components of a type, the first two entries get them in order; for the third,
        // taken is 2 and equals the size, so it gets null and is added as a new component.
        if (it == _byType.end() || it->second.taken == it->second.components.size()) return nullptr;
        return it->second.components[it->second.taken++];
    }

private:
    struct OfType {
        std::vector<Component*> components;
        // How many were handed out so far, and so the index of the next one.
        size_t taken = 0;
    };
    std::unordered_map<std::string, OfType> _byType;
};

class Builder {
public:
    Builder(const std::string& file) { _context.file = file; }

    // `depth` counts the object's level in the whole tree, its root's being 1.
    SceneObject* BuildObject(const nlohmann::json& j, SceneObject* parent, SceneObject* root, int depth) {
        // {"template": "Pickups/Beans", ...}: a copy of that template, with what the entry gives on top.
        SceneObject* object = TemplateInstance(j, parent, depth);
        // TemplateInstance gives null both when no template is named and when the named one cannot
        // be used. Either way a plain object is made here, and the rest of the entry still applies
        // to it.
        const bool instance = object != nullptr;
        if (!object) {
            Scene& holding = Runtime::Current().HoldingScene();
            const std::string name = Text(j, "name", "Object");
            object = parent ? SceneObject::Create(name, &parent->GetTransform())
                            : SceneObject::Create(name, holding);
        }
        // Only the top object is built without a root; it becomes the root for itself and is
        // passed down to everything below.
        if (!root) root = object;
        // What the entry leaves out stays as made: the defaults of a plain object, the template's in a copy.
        if (instance && j.contains("name")) object->SetName(Text(j, "name", object->Name()));
        object->SetTag(Text(j, "tag", object->Tag()));
        if (auto layer = j.find("layer"); layer != j.end()) {
            // JsonWhole rejects fractions, and the range check rejects -1 or 32; the object then
            // keeps the layer it has.
            if (const std::optional<int> value = JsonWhole<int>(*layer); value && *value >= 0 && *value <= 31)
                object->SetLayer(*value);
            else
                Problem(*object, "its layer is not a whole number from 0 to 31");
        }
        object->SetActive(Flag(j, "active", object->ActiveSelf(), *object));
        object->SetHideInHierarchy(Flag(j, "hidden", object->HideInHierarchy(), *object));
        if (auto t = j.find("transform"); t != j.end()) ReadTransform(*t, *object);

        if (auto list = j.find("components"); list != j.end()) {
            if (!list->is_array()) {
                Problem(*object, "\"components\" is not a list");
            } else {
                // Collected before any entry is handled, so a component added by an earlier entry
                // is never mistaken for one the template brought. A plain object has nothing to
                // match, and each of its entries goes to AddComponent.
                std::optional<TemplateComponents> brought;
                if (instance) brought.emplace(*object);
                for (const auto& c : *list)
                    if (!brought || !OverrideComponent(c, *brought, root)) AddComponent(c, *object, root);
            }
        }
        if (auto children = j.find("children"); children != j.end()) {
            if (!children->is_array()) {
                Problem(*object, "\"children\" is not a list");
            } else {
                for (const auto& child : *children) {
                    // For a template copy these children are created under the copy, in addition
                    // to those it brought.
                    if (child.is_object())
                        BuildObject(child, object, root, depth + 1);
                    else
                        Problem(*object, "a child is not an object");
                }
            }
        }
        return object;
    }

    SceneObject* TemplateInstance(const nlohmann::json& j, SceneObject* parent, int depth) {
        auto path = j.find("template");
        // The ordinary case of an entry without a template, so nothing is reported. The null
        // results further down each come with a report.
        if (path == j.end()) return nullptr;
        const std::string where = Text(j, "name", "Object");
        if (!path->is_string()) {
            _context.Problem(
                fmt::format("'{}': \"template\" is not a resource path; a plain object stands in", where));
            return nullptr;
        }
        const std::string& name = path->get_ref<const std::string&>();
        // Loading a template may run TreeBuilder::Build again through Template::ReadFields. That
        // call makes its own Builder, so the queue and context of this one are not disturbed.
        const Template* original = Resources::Load<Template>(name);
        if (!original || !original->Root()) {
            _context.Problem(
                fmt::format("'{}': there is no template '{}' with objects; a plain object stands in", where, name));
            return nullptr;
        }
        // Templates placed inside templates could otherwise stack trees deeper than any file holds.
        if (depth - 1 + TreeDepth(*original->Root()) > TreeBuilder::MAX_DEPTH) {
            // The template's root takes the place at `depth` itself, hence the minus 1: at depth 3
            // a template of 4 levels fills levels 3 to 6, and 3 - 1 + 4 = 6 is compared with the
            // limit.
            _context.Problem(fmt::format(
                "'{}': the template '{}' would nest objects deeper than {} levels here; a plain object stands in",
                where, name, TreeBuilder::MAX_DEPTH));
            return nullptr;
        }
        return detail::CopyForTree(*original, parent);
    }

    // The n-th entry of a type sets fields on the n-th component of that type the template's root
    // already has; entries beyond those add components.
    bool OverrideComponent(const nlohmann::json& c, TemplateComponents& brought, SceneObject* root) {
        const std::string* typeName = TypeNameOf(c);
        Component* component = typeName ? brought.Take(*typeName) : nullptr;
        // False sends the entry on to AddComponent, which also reports a missing "$type".
        if (!component) return false;
        // The component already holds the template's values, and ReadField skips missing keys, so
        // only the fields this entry names change.
        _pending.push_back({component, &c, root});
        return true;
    }

    void ReadAllFields(TreeBuilder::Paths paths, const std::vector<SceneObject*>& roots) {
        // The first root of each name, as a scan in order would find it.
        std::unordered_map<std::string, SceneObject*> rootsByName;
        // emplace does not replace an existing key: of two roots with the same name, the first one
        // stays.
        for (SceneObject* r : roots) rootsByName.emplace(r->Name(), r);
        for (const PendingFields& p : _pending) {
            SceneObject* root = p.root;
            // Set anew for each component, because the root differs between trees. The lambda
            // refers to locals of this function and of this loop pass, so it must not be called
            // later.
            _context.findObject = [&](std::string_view path) -> SceneObject* {
                if (paths == TreeBuilder::Paths::FromRoot) return TreeBuilder::FindByPath(*root, path);
                // Outside FromRoot the first part of a path names one of the roots: "Door/Handle"
                // gives "Door" and "Handle". A path without a slash is all first part, with an
                // empty rest.
                size_t slash = path.find('/');
                std::string_view first = path.substr(0, slash);
                std::string_view rest =
                    slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
                auto found = rootsByName.find(std::string(first));
                return found == rootsByName.end() ? nullptr : TreeBuilder::FindByPath(*found->second, rest);
            };
            ReadComponentFields(*p.component, *p.json);
        }
        // Drops the last lambda, whose captured references would otherwise outlive what they refer
        // to.
        _context.findObject = nullptr;
    }

private:
    // Fields are read one by one, each refused on its own; this only keeps a reader written by hand
    // from taking the rest of the tree down with it.
    void ReadComponentFields(Component& component, const nlohmann::json& fields) {
        try {
            component.ReadFields(fields, _context);
        } catch (const std::exception& e) {
            Problem(component.GetSceneObject(),
                    fmt::format("the fields of its {} cannot be read: {}", TypeRegistry::NameOf(component), e.what()));
        }
    }

    void AddComponent(const nlohmann::json& c, SceneObject& object, SceneObject* root) {
        const std::string* type = TypeNameOf(c);
        if (!type) {
            Problem(object, "a component has no \"$type\"");
            return;
        }
        const std::string& typeName = *type;
        // Each object already has its transform, so this entry sets that one instead of adding
        // another. It is read at once, after the "transform" key, and so wins where both give a
        // value.
        if (typeName == "Transform") {
            ReadTransform(c, object);
            return;
        }
        const TypeInfo* info = TypeRegistry::Find(typeName);
        // The kind check is what makes the static_cast to Component below valid: a registered type
        // of another kind, such as a data asset, is turned away here.
        if (!info || info->kind != TypeKind::Component) {
            Problem(object, fmt::format("unknown component type '{}'", typeName));
            return;
        }
        // Ownership passes from the factory's pointer through a Component pointer to the object;
        // what remains here is a plain pointer for the queue.
        std::unique_ptr<Object> made = info->create();
        auto* component = static_cast<Component*>(
            object.AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release()))));
        _pending.push_back({component, &c, root});
    }

    void ReadTransform(const nlohmann::json& t, SceneObject& object) {
        if (!t.is_object()) {
            Problem(object, "its transform is not an object");
            return;
        }
        Transform& transform = object.GetTransform();
        // Starts from the current values, so a key that is missing or refused writes back what was
        // there: the defaults of a plain object or the template's placement.
        glm::vec3 position = transform.LocalPosition(), scale = transform.LocalScale();
        glm::quat rotation = transform.LocalRotation();
        ReadField(t, "position", position, _context);
        ReadField(t, "rotation", rotation, _context);
        ReadField(t, "scale", scale, _context);
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
        transform.SetLocalScale(scale);
    }

    std::string Text(const nlohmann::json& j, const char* key, const std::string& fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        if (it->is_string()) return it->get<std::string>();
        // Names the key but no object, because BuildObject and TemplateInstance also ask for a
        // name before the object exists.
        _context.Problem(fmt::format("\"{}\" is not a text", key));
        return fallback;
    }

    bool Flag(const nlohmann::json& j, const char* key, bool fallback, const SceneObject& object) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        // Numbers are not taken for flags: 0 or 1 is reported and the fallback stays.
        if (it->is_boolean()) return it->get<bool>();
        Problem(object, fmt::format("\"{}\" is not true or false", key));
        return fallback;
    }

    void Problem(const SceneObject& object, const std::string& message) {
        _context.Problem(fmt::format("object '{}': {}", object.Name(), message));
    }

    ReadContext _context;
    // In build order: an object's components come before those of its children, and fields are
    // read in that same order.
    std::vector<PendingFields> _pending;
};

}  // namespace

SceneObject* TreeBuilder::FindByPath(SceneObject& from, std::string_view path) {
    Transform* found = from.GetTransform().Find(path);
    return found ? &found->GetSceneObject() : nullptr;
}

std::vector<SceneObject*> TreeBuilder::Build(const nlohmann::json& objects, Paths paths,
                                             const std::string& file) {
    Builder builder(file);
    std::vector<SceneObject*> roots;
    if (!objects.is_array()) {
        ReadContext{file, nullptr}.Problem("expected a list of objects");
        return roots;
    }
    for (const auto& j : objects) {
        // An entry that is not an object leaves no gap in the result, so with such entries the
        // index of a root differs from its index in the list.
        if (j.is_object())
            roots.push_back(builder.BuildObject(j, nullptr, nullptr, 1));
        else
            ReadContext{file, nullptr}.Problem("an object in the list is not a JSON object");
    }
    // Runs once all roots exist, so that a component in one root can refer to an object in
    // another.
    builder.ReadAllFields(paths, roots);
    return roots;
}

namespace {
nlohmann::json WriteObject(const SceneObject& o, WriteContext& context) {
    nlohmann::json j = nlohmann::json::object();
    j["name"] = o.Name();
    // Values that equal the defaults are left out; BuildObject leaves a missing key as the object
    // was made, so they come back the same.
    if (o.Tag() != SceneObject::DEFAULT_TAG) j["tag"] = o.Tag();
    if (o.Layer() != 0) j["layer"] = o.Layer();
    if (!o.ActiveSelf()) j["active"] = false;
    if (o.HideInHierarchy()) j["hidden"] = true;
    const Transform& t = o.GetTransform();
    nlohmann::json transform = nlohmann::json::object();
    WriteField(transform, "position", t.LocalPosition(), context);
    WriteField(transform, "rotation", t.LocalRotation(), context);
    WriteField(transform, "scale", t.LocalScale(), context);
    j["transform"] = transform;
    nlohmann::json components = nlohmann::json::array();
    for (size_t i = 1; i < o.ComponentCount(); ++i) {
        const Component* c = o.ComponentAt(i);
        std::string type = TypeRegistry::NameOf(*c);
        // A component without a registered name could not be found again by AddComponent, so it is
        // not written.
        if (type.empty()) continue;
        // The type name goes in first, and the component then adds its fields to the same object,
        // so no field may be called "$type".
        nlohmann::json cj = {{"$type", type}};
        c->WriteFields(cj, context);
        components.push_back(std::move(cj));
    }
    if (!components.empty()) j["components"] = std::move(components);
    if (o.ChildCount() > 0) {
        nlohmann::json children = nlohmann::json::array();
        // Children that came from a template are written out in full like others; no "template"
        // key is produced.
        for (size_t i = 0; i < o.ChildCount(); ++i) children.push_back(WriteObject(*o.ChildAt(i), context));
        j["children"] = std::move(children);
    }
    return j;
}
}  // namespace

nlohmann::json TreeBuilder::Write(const SceneObject& root) {
    WriteContext context;
    context.root = &root;
    return WriteObject(root, context);
}

}  // namespace engine
