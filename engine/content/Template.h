#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Component;
class Engine;
class SceneObject;
class Transform;
struct TypeInfo;

// A parsed content template (prefab) or scene: a flat list of objects,
// parents before children, with one prototype per component. Nested template
// instances are already expanded and their overrides applied, and every
// reference is resolved to an object index, so instantiating parses nothing
// and looks up nothing by name.
class Template
{
public:
    struct Node
    {
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        int parent = -1; // -1: a root
        int firstComponent = 0;
        int componentCount = 0;
    };

    // Where a reference of a prototype points in the new tree.
    struct RefSlot
    {
        int node = -1;      // -1: left empty
        int component = -1; // index into Components(), -1: the object or its transform
    };

    struct ComponentProto
    {
        const TypeInfo* type = nullptr;
        std::unique_ptr<Component> prototype;
        bool enabled = true;
        int node = 0;
        // One slot per reference, in the order FieldCodec::VisitRefs meets
        // them; empty when the prototype sets no reference.
        std::vector<RefSlot> refs;
        // Fields the content wrote as null: left empty on purpose.
        std::vector<std::string> setToNone;
    };

    Template();
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // Content path ("templates/bots/Enemy.json").
    const std::string& Path() const { return _path; }
    const std::vector<Node>& Nodes() const { return _nodes; }
    const std::vector<ComponentProto>& Components() const { return _components; }
    // Templates have one root (node 0); scenes may have several.
    const std::vector<int>& Roots() const { return _roots; }
    // False while the file is still being read (a template that refers to
    // itself through a field sees itself incomplete).
    bool IsComplete() const { return _complete; }
    bool RootHas(const TypeInfo& type) const;

    // Builds the tree under parent (scene root when null) and runs OnCreate of
    // the new components if the new root is active. Returns the root, or
    // nullptr for a scene-like template with several roots.
    SceneObject* Instantiate(Engine& engine, Transform* parent = nullptr) const;
    // Builds every root at the scene root (for scenes).
    void InstantiateRoots(Engine& engine, std::vector<SceneObject*>* roots = nullptr) const;

private:
    friend class TemplateLoader;
    friend class ContentDatabase;

    std::string _path;
    std::vector<Node> _nodes;
    std::vector<ComponentProto> _components;
    std::vector<int> _roots;
    bool _complete = false;
};
} // namespace Engine
