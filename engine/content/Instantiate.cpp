/*
 * Builds live object trees, either from a parsed template or by copying a live tree. Both ways
 * create the objects and components first, with the roots inactive, and connect references only
 * once their possible targets exist; parenting and activation of a root come last. Template
 * references are matched by position against stored slot lists, while a live copy looks each one
 * up by source id in a RemapTable. The public functions at the end choose between
 * Template::Instantiate and CopyTree.
 */
#include "engine/content/Instantiate.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

#include <unordered_map>

namespace Engine
{
namespace
{
// Generation in the high half, index in the low: generation 2 with index 5 gives 0x200000005. The
// widening must come before the shift, which would otherwise lose the generation.
std::uint64_t KeyOf(ObjectId id)
{
    return (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
}

// Source object -> its copy, for the references of a copied tree.
class RemapTable final : public CopyContext
{
public:
    void Add(const Object& from, Object& to) { _map[KeyOf(from.Id())] = &to; }
    Object* Remap(ObjectId source) const override
    {
        // A miss means that the id lies outside the copied tree or belongs to a component that
        // CopyNode skipped.
        auto it = _map.find(KeyOf(source));
        return it == _map.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::uint64_t, Object*> _map;
};

// Points the references of a new component at the new tree.
class SlotAssigner final : public RefVisitor
{
public:
    SlotAssigner(const std::vector<Template::RefSlot>& slots, const std::vector<SceneObject*>& objects,
                 const std::vector<Component*>& components)
        : _slots(slots), _objects(objects), _components(components)
    {
    }
    void Visit(void* ref, const RefCodecBase& codec) override
    {
        if (_next >= _slots.size())
            return;
        // The cursor advances for empty slots too, because position is all that ties a slot to its
        // reference. With slots {node 2}, {-1}, {node 0}, the third reference must still get node
        // 0.
        const Template::RefSlot& slot = _slots[_next++];
        if (slot.node < 0)
            return;
        Object* target = nullptr;
        // A slot without a component index names just an object, so the codec's target type
        // decides between that object and its transform.
        if (slot.component >= 0)
            target = _components[slot.component];
        else if (codec.Target().isTransform)
            target = &_objects[slot.node]->GetTransform();
        else
            target = _objects[slot.node];
        codec.Assign(ref, target);
    }

private:
    // Held by reference: the three vectors must outlive the visitor and be filled before the first
    // Visit.
    const std::vector<Template::RefSlot>& _slots;
    const std::vector<SceneObject*>& _objects;
    const std::vector<Component*>& _components;
    std::size_t _next = 0;
};

void SetLocalPose(Transform& transform, glm::vec3 position, glm::quat rotation, glm::vec3 scale)
{
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(scale);
}

// Builds every node of a template. Roots are left inactive and at the scene
// root so that nothing runs OnCreate before its references are set.
void BuildNodes(Engine& engine, const std::vector<Template::Node>& nodes,
                const std::vector<Template::ComponentProto>& protos, std::vector<SceneObject*>& objects,
                std::vector<Component*>& components)
{
    // Sized up front so that both lists share their indices with the template, which is how the
    // slots address them.
    objects.resize(nodes.size());
    components.resize(protos.size());
    CopyContext plainCopy;
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        const Template::Node& node = nodes[i];
        // Parents come before children in the node list, so the parent's entry is already filled
        // here.
        Transform* parent = node.parent >= 0 ? &objects[node.parent]->GetTransform() : nullptr;
        SceneObject& object = engine.Scenes().CreateObject(node.name, parent);
        object.SetActive(node.parent < 0 ? false : node.active);
        object.SetTag(node.tag);
        object.SetLayer(node.layer);
        SetLocalPose(object.GetTransform(), node.position, node.rotation, node.scale);
        objects[i] = &object;
        for (int c = node.firstComponent; c < node.firstComponent + node.componentCount; ++c)
        {
            const Template::ComponentProto& proto = protos[c];
            components[c] =
                object.AttachComponent(ComponentRegistry::Clone(*proto.prototype, *proto.type, plainCopy));
        }
    }
    // A second pass, since a reference may point at a node or component that comes later in the
    // lists.
    for (std::size_t c = 0; c < protos.size(); ++c)
    {
        const Template::ComponentProto& proto = protos[c];
        if (!proto.refs.empty())
        {
            SlotAssigner assign(proto.refs, objects, components);
            void* target = proto.type->fromComponent(components[c]);
            // This walk must meet references in the same order as VisitComponentRefs in the
            // loader, which recorded the slots; a different order or filter would assign them to
            // the wrong fields.
            for (const FieldInfo& field : proto.type->fields)
                if (field.codec->HasRefs())
                    field.codec->VisitRefs(field.In(target), assign);
        }
        if (!proto.enabled)
            components[c]->SetEnabled(false);
    }
}

// Creates the copies without their field values: fields wait in copies until the whole tree is in
// remap. A null parent marks the root, whose pose and active flag are left to CopyTree.
SceneObject* CopyNode(const SceneObject& source, Transform* parent, RemapTable& remap,
                      std::vector<std::pair<const Component*, Component*>>& copies)
{
    Engine& engine = source.GetEngine();
    SceneObject& object = engine.Scenes().CreateObject(source.GetName(), parent);
    const Transform& from = source.GetTransform();
    if (parent)
    {
        object.SetActive(source.IsActiveSelf());
        SetLocalPose(object.GetTransform(), from.GetLocalPosition(), from.GetLocalRotation(),
                     from.GetLocalScale());
    }
    else
    {
        object.SetActive(false);
    }
    object.SetTag(source.GetTag());
    object.SetLayer(source.GetLayer());
    remap.Add(source, object);
    // The transform gets its own entry, so references to it are remapped as well as references to
    // the object.
    remap.Add(from, object.GetTransform());
    const TypeRegistry& registry = TypeRegistry::Global();
    for (const auto& component : source.GetComponents())
    {
        // CreateObject has already given the new object a transform; its values are copied
        // separately.
        if (component.get() == &from)
            continue;
        const TypeInfo* type = registry.FindFor(*component);
        std::unique_ptr<Component> copy = type ? ComponentRegistry::Create(*type) : nullptr;
        if (!copy)
        {
            Log::Warning(
                "Instantiate: component {} of \"{}\" is not a registered content type and is not copied",
                typeid(*component).name(), source.GetName());
            continue;
        }
        Component* attached = object.AttachComponent(std::move(copy));
        remap.Add(*component, *attached);
        copies.emplace_back(component.get(), attached);
    }
    // A copy of the children list: the source may be an ancestor of nothing
    // we create, but the caller's tree must not change under the loop.
    const std::vector<Transform*> children = from.GetChildren();
    for (Transform* child : children)
        CopyNode(child->GetSceneObject(), &object.GetTransform(), remap, copies);
    return &object;
}

SceneObject* CopyTree(const SceneObject& source, Transform* parent, RemapTable& remap)
{
    SceneManager::CreationBatch batch(source.GetEngine().Scenes());
    std::vector<std::pair<const Component*, Component*>> copies;
    SceneObject* root = CopyNode(source, nullptr, remap, copies);
    const TypeRegistry& registry = TypeRegistry::Global();
    for (const auto& [from, to] : copies)
    {
        // Only components whose type was found in CopyNode are listed in copies, so the lookup can
        // be dereferenced.
        ComponentRegistry::CopyFields(*from, *to, *registry.FindFor(*from), remap);
        if (!from->IsEnabled())
            to->SetEnabled(false);
    }
    // Parent last: the new parent may lie inside the source tree.
    const Transform& pose = source.GetTransform();
    Transform& transform = root->GetTransform();
    if (parent)
    {
        transform.SetParent(parent, false);
        SetLocalPose(transform, pose.GetLocalPosition(), pose.GetLocalRotation(), pose.GetLocalScale());
    }
    else
    {
        // Without a parent the copy takes the world position and rotation but the local scale: a
        // source of local scale 1 under a parent of scale 2 yields a root of scale 1.
        transform.SetPositionAndRotation(pose.GetPosition(), pose.GetRotation());
        transform.SetLocalScale(pose.GetLocalScale());
    }
    root->SetActive(source.IsActiveSelf());
    return root;
}
} // namespace

SceneObject* Template::Instantiate(Engine& engine, Transform* parent) const
{
    if (_roots.size() != 1 || !_complete)
    {
        Log::Error("Instantiate: \"{}\" is not a complete single-root template", _path);
        return nullptr;
    }
    SceneManager::CreationBatch batch(engine.Scenes());
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;
    BuildNodes(engine, _nodes, _components, objects, components);
    SceneObject* root = objects[_roots.front()];
    // Parenting precedes activation, so the root becomes active in its final place in the
    // hierarchy.
    if (parent)
        root->GetTransform().SetParent(parent, false);
    root->SetActive(_nodes[_roots.front()].active);
    return root;
}

void Template::InstantiateRoots(Engine& engine, std::vector<SceneObject*>* roots) const
{
    if (!_complete)
    {
        Log::Error("Instantiate: \"{}\" did not load completely", _path);
        return;
    }
    SceneManager::CreationBatch batch(engine.Scenes());
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;
    BuildNodes(engine, _nodes, _components, objects, components);
    // References between roots are already set when the first root is activated. The new roots are
    // appended to the caller's list, which is not cleared.
    for (int root : _roots)
    {
        objects[root]->SetActive(_nodes[root].active);
        if (roots)
            roots->push_back(objects[root]);
    }
}

SceneObject* Instantiate(Engine& engine, const Template& source, Transform* parent)
{
    return source.Instantiate(engine, parent);
}

SceneObject* Instantiate(const Template& source, Transform& parent)
{
    return source.Instantiate(parent.GetEngine(), &parent);
}

SceneObject* Instantiate(const SceneObject& source, Transform* parent)
{
    RemapTable remap;
    return CopyTree(source, parent, remap);
}

Component* InstantiateComponent(const Component& component, Transform* parent)
{
    RemapTable remap;
    CopyTree(component.GetSceneObject(), parent, remap);
    // The root that CopyTree returns need not carry the wanted component, so the copy is found by
    // id. The result is null if the component's type was not registered.
    return static_cast<Component*>(remap.Remap(component.Id()));
}
} // namespace Engine
