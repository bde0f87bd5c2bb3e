/*
 * Turns a parsed JSON document into a flat Template: objects are appended parents first, component
 * prototypes go into a second array, and nested templates are copied in with their indexes shifted
 * and then overridden. A reference may name an object that is read later, so its path is parked in
 * _refs, which holds one map per component in step with the component array. Once the tree is
 * read, Finish resolves the parked paths to indexes and freezes them into slots. Errors are
 * collected while reading goes on to the next entry, and a read succeeds if its call added none.
 */
#include "engine/content/TemplateLoader.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine
{
namespace
{
// The root is read at depth 0, so levels 1 to 256 are accepted and an object on level 257 is
// refused. Nodes copied from a nested template are appended in a loop and add nothing to this
// count.
constexpr int kMaxDepth = 256;
constexpr const char* kNodeKeys = "name, tag, layer, active, transform, components, children, template";

// Must name the same keys that ReadObjectKey handles. ReadOverrides uses this test to tell object
// properties from component types, so a key missing here would be looked up in the registry as a
// component type.
bool IsObjectProperty(const std::string& key)
{
    return key == "name" || key == "tag" || key == "layer" || key == "active" || key == "transform";
}

// Records the target of each reference in the order VisitRefs meets them.
class SlotCollector final : public RefVisitor
{
public:
    explicit SlotCollector(const PendingRefs& refs) : _refs(refs) {}
    void Visit(void* ref, const RefCodecBase&) override
    {
        // Entries are found by the address of the Ref inside the prototype. A reference that was
        // never written, or whose path did not resolve, keeps the default slot with node -1.
        auto it = _refs.find(ref);
        Template::RefSlot slot;
        if (it != _refs.end() && it->second.resolved)
        {
            slot.node = it->second.node;
            slot.component = it->second.componentIndex;
            any = any || slot.node >= 0;
        }
        // Empty slots are stored too, because a slot is matched to its reference by position
        // alone. With two references of which only the second is set, to the object at node 3, the
        // list is {-1, -1}, {3, -1}.
        slots.push_back(slot);
    }
    std::vector<Template::RefSlot> slots;
    bool any = false;

private:
    const PendingRefs& _refs;
};

// Turns the resolved slots of a nested template's prototype back into
// per-address entries on its copy, shifted to where the copy now lives.
class SlotReplayer final : public RefVisitor
{
public:
    SlotReplayer(const std::vector<Template::RefSlot>& slots, PendingRefs& refs, int nodeOffset,
                 int componentOffset)
        : _slots(slots), _refs(refs), _nodeOffset(nodeOffset), _componentOffset(componentOffset)
    {
    }
    void Visit(void* ref, const RefCodecBase& codec) override
    {
        if (_next >= _slots.size())
            return;
        // The position moves on before the test for an empty slot. Otherwise one unset reference
        // would shift the targets of all that follow it.
        const Template::RefSlot& slot = _slots[_next++];
        if (slot.node < 0)
            return;
        PendingRef entry;
        entry.codec = &codec;
        entry.resolved = true;
        // Slots hold indexes of the nested template, so both need the offset of the copy: slot {2,
        // 1} with offsets 5 and 8 becomes node 7, component 9. A component of -1 means the object
        // or its transform and must stay -1.
        entry.node = slot.node + _nodeOffset;
        entry.componentIndex = slot.component >= 0 ? slot.component + _componentOffset : -1;
        _refs[ref] = std::move(entry);
    }

private:
    const std::vector<Template::RefSlot>& _slots;
    PendingRefs& _refs;
    int _nodeOffset;
    int _componentOffset;
    std::size_t _next = 0;
};

// Remembers which fields a block of component fields wrote as null.
void NoteNulls(const Json& fields, Template::ComponentProto& proto)
{
    if (!fields.is_object())
        return;
    for (const auto& [key, value] : fields.items())
    {
        const bool listed =
            std::find(proto.setToNone.begin(), proto.setToNone.end(), key) != proto.setToNone.end();
        // Runs once for the component's own fields and again for each override, so the last writer
        // wins: a null adds the name once, and a later value removes it. If a nested template
        // writes null and an override then gives a value, the field no longer counts as left empty
        // on purpose.
        if (value.is_null() && !listed)
            proto.setToNone.push_back(key);
        else if (!value.is_null() && listed)
            std::erase(proto.setToNone, key);
    }
}

// SlotCollector and SlotReplayer both walk a prototype through this function. Slots carry no field
// name, so the two walks must meet the references in the same order; changing the order for one of
// them would attach targets to the wrong fields.
void VisitComponentRefs(const Template::ComponentProto& proto, RefVisitor& visitor)
{
    void* object = proto.type->fromComponent(proto.prototype.get());
    for (const FieldInfo& field : proto.type->fields)
        if (field.codec->HasRefs())
            field.codec->VisitRefs(field.In(object), visitor);
}
} // namespace

// Defined here rather than in the header because the component prototypes are held by unique_ptr
// and Component is only forward declared there. Destroying them needs the complete type.
Template::Template() = default;
Template::~Template() = default;

bool Template::RootHas(const TypeInfo& type) const
{
    if (_roots.empty())
        return false;
    const Node& root = _nodes[_roots.front()];
    for (int i = root.firstComponent; i < root.firstComponent + root.componentCount; ++i)
    {
        // An exact type match is enough; otherwise isInstance lets a component of a derived type
        // count, if the type provides that test.
        const ComponentProto& proto = _components[i];
        if (proto.type == &type || (type.isInstance && type.isInstance(*proto.prototype)))
            return true;
    }
    return false;
}

// The context keeps the registry and the error list by reference, so both must outlive the loader.
TemplateLoader::TemplateLoader(ContentDatabase* database, const TypeRegistry& registry, std::string file,
                               ContentErrors& errors)
    : _context(database, registry, std::move(file), errors)
{
}

bool TemplateLoader::ReadTemplate(const Json& document, Template& target)
{
    _target = &target;
    _scene = false;
    const std::size_t errorsBefore = _context.ErrorCount();
    if (!document.is_object())
        _context.Error(fmt::format("expected a template object, found {}", DescribeJson(document)));
    else
        ReadNode(document, -1);
    // Finish has to run before the count is compared, since resolving references can add errors of
    // its own. Comparing with the earlier count keeps errors already in the shared list from
    // failing this read.
    return Finish(true) && _context.ErrorCount() == errorsBefore;
}

bool TemplateLoader::ReadScene(const Json& document, Template& target)
{
    _target = &target;
    _scene = true;
    const std::size_t errorsBefore = _context.ErrorCount();
    if (!document.is_object())
    {
        _context.Error(
            fmt::format("expected a scene object {{\"objects\": [...]}}, found {}", DescribeJson(document)));
    }
    else
    {
        for (const auto& [key, value] : document.items())
        {
            ReadContext::Scope scope(_context, key);
            if (key != "objects")
            {
                _context.Error(fmt::format("unknown key \"{}\" (expected objects)", key));
                continue;
            }
            if (!value.is_array())
            {
                _context.Error(fmt::format("expected a list of objects, found {}", DescribeJson(value)));
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i)
            {
                ReadContext::Scope item(_context, i);
                ReadNode(value[i], -1);
            }
        }
    }
    // Has to come before Finish, which clears _refs: the check needs those entries to tell whether
    // a reference field was written. A template read through ReadTemplate does not go through this
    // check.
    CheckRequiredFields();
    return Finish(false) && _context.ErrorCount() == errorsBefore;
}

void TemplateLoader::CheckRequiredFields()
{
    const auto& components = _target->_components;
    for (std::size_t i = 0; i < components.size() && i < _refs.size(); ++i)
    {
        const Template::ComponentProto& proto = components[i];
        void* object = proto.type->fromComponent(proto.prototype.get());
        for (const FieldInfo& field : proto.type->fields)
        {
            if (!field.required)
                continue;
            const void* value = field.In(object);
            // A single reference counts as set when content parked an entry for its address,
            // whether or not the path resolves later. Other fields are asked through IsEmpty,
            // which is false by default, so a required number or list of references passes even if
            // content never wrote it.
            const bool set = dynamic_cast<const RefCodecBase*>(field.codec) ? _refs[i].count(value) > 0
                                                                            : !field.codec->IsEmpty(value);
            if (set || std::find(proto.setToNone.begin(), proto.setToNone.end(), field.name) !=
                           proto.setToNone.end())
                continue;
            // A field that was not written has no place in the JSON to point to, so the pointer is
            // empty and the message carries the object path instead.
            _context.ErrorAt("", fmt::format("object \"{}\": {}.{} must be set (write null to leave it "
                                             "empty on purpose)",
                                             NodePath(proto.node), proto.type->name, field.name));
        }
    }
}

std::string TemplateLoader::NodePath(int node) const
{
    const auto& nodes = _target->_nodes;
    std::string path;
    // Climbs from the node to its root and puts each parent's name in front, giving for example
    // "Room/Door/Lock". The root's name is included, as it is in the paths a scene uses for
    // references.
    for (int at = node; at >= 0 && at < static_cast<int>(nodes.size()); at = nodes[at].parent)
        path = path.empty() ? nodes[at].name : nodes[at].name + "/" + path;
    return path;
}

int TemplateLoader::ReadNode(const Json& json, int parent)
{
    if (!json.is_object())
    {
        _context.Error(fmt::format("expected an object, found {}", DescribeJson(json)));
        return -1;
    }
    // Deeper trees are not content anyone authors, and unbounded recursion
    // on a hostile file would take the stack.
    if (_depth >= kMaxDepth)
    {
        _context.Error(fmt::format("objects are nested deeper than {} levels", kMaxDepth));
        return -1;
    }
    ++_depth;
    // The presence of the key decides, whatever its value. An entry with "template": 5 goes to
    // ReadInstance, which reports the wrong type.
    const int index = json.contains("template") ? ReadInstance(json, parent) : ReadPlainNode(json, parent);
    --_depth;
    return index;
}

int TemplateLoader::ReadPlainNode(const Json& json, int parent)
{

    auto& nodes = _target->_nodes;
    const int index = static_cast<int>(nodes.size());
    // The node is reached by index from here on, not through a kept reference, because reading the
    // children appends to the same vector and may move its elements.
    nodes.emplace_back();
    nodes[index].name = "SceneObject";
    nodes[index].parent = parent;
    nodes[index].firstComponent = static_cast<int>(_target->_components.size());
    if (parent < 0)
        _target->_roots.push_back(index);

    // Only object properties are read in this pass. The items come sorted by key, with "children"
    // before "components", so those two are skipped here and read below in the order the flat
    // arrays need.
    for (const auto& [key, value] : json.items())
    {
        ReadContext::Scope scope(_context, key);
        if (ReadObjectKey(key, value, index) || key == "components" || key == "children")
            continue;
        if (key == "overrides")
            _context.Error("\"overrides\" apply to a nested template and need a \"template\"");
        else
            _context.Error(fmt::format("unknown key \"{}\" (expected {})", key, kNodeKeys));
    }
    // Components first so that each object's components stay contiguous.
    if (auto it = json.find("components"); it != json.end())
    {
        ReadContext::Scope scope(_context, "components");
        ReadComponents(*it, index);
    }
    // Taken before the children add components of their own. If 5 components existed and two of
    // this object's three entries were accepted, firstComponent is 5 and the count is 7 - 5 = 2.
    nodes[index].componentCount = static_cast<int>(_target->_components.size()) - nodes[index].firstComponent;
    if (auto it = json.find("children"); it != json.end())
    {
        ReadContext::Scope scope(_context, "children");
        if (!it->is_array())
        {
            _context.Error(fmt::format("expected a list of objects, found {}", DescribeJson(*it)));
        }
        else
        {
            for (std::size_t i = 0; i < it->size(); ++i)
            {
                ReadContext::Scope item(_context, i);
                ReadNode((*it)[i], index);
            }
        }
    }
    return index;
}

int TemplateLoader::ReadInstance(const Json& json, int parent)
{
    const Json& pathJson = json["template"];
    std::shared_ptr<const Template> nested;
    {
        ReadContext::Scope scope(_context, "template");
        if (!pathJson.is_string())
            _context.Error(fmt::format("expected a path to a template, found {}", DescribeJson(pathJson)));
        else if (!_context.database)
            _context.Error("template paths cannot be resolved here");
        else
            nested = _context.database->LoadTemplateFor(pathJson.get<std::string>(), _context, true);
        // One root is required because the copy hangs node 0 under the parent and treats it as the
        // root of the instance. A second root would have no place in the tree.
        if (nested && nested->Roots().size() != 1)
        {
            _context.Error(fmt::format("\"{}\" is a scene, not a template", pathJson.get<std::string>()));
            nested = nullptr;
        }
    }
    if (!nested)
        return -1;

    auto& nodes = _target->_nodes;
    auto& components = _target->_components;
    const int nodeOffset = static_cast<int>(nodes.size());
    const int componentOffset = static_cast<int>(components.size());
    for (std::size_t i = 0; i < nested->Nodes().size(); ++i)
    {
        Template::Node node = nested->Nodes()[i];
        // Only node 0 takes the outer parent; the others keep their place relative to it. With
        // nodeOffset 4, nested node 2 under node 1 becomes node 6 under node 5.
        node.parent = i == 0 ? parent : node.parent + nodeOffset;
        node.firstComponent += componentOffset;
        nodes.push_back(std::move(node));
    }
    if (parent < 0)
        _target->_roots.push_back(nodeOffset);

    // This context maps nothing. The targets of the cloned references come from the frozen slots,
    // which are replayed below onto the addresses inside the clone.
    CopyContext plainCopy;
    for (const Template::ComponentProto& source : nested->Components())
    {
        Template::ComponentProto copy;
        copy.type = source.type;
        copy.prototype = ComponentRegistry::Clone(*source.prototype, *source.type, plainCopy);
        copy.enabled = source.enabled;
        copy.node = source.node + nodeOffset;
        copy.setToNone = source.setToNone;
        components.push_back(std::move(copy));
        // Added for every copied component, even one without references, so that _refs[i] keeps
        // belonging to components[i]. ReadOverrides and FreezeRefs index both with the same
        // number.
        _refs.emplace_back();
        if (!source.refs.empty())
        {
            SlotReplayer replay(source.refs, _refs.back(), nodeOffset, componentOffset);
            VisitComponentRefs(components.back(), replay);
        }
    }

    // Limits override paths to the nodes copied from the nested template; children that this
    // instance adds are appended after them.
    const int endNode = static_cast<int>(nodes.size());
    // Keys on the instance itself change the copied root, and the overrides are read afterwards.
    // If both set the root's name, the one under the empty override path wins.
    for (const auto& [key, value] : json.items())
    {
        ReadContext::Scope scope(_context, key);
        if (key == "template" || key == "overrides" || key == "children" ||
            ReadObjectKey(key, value, nodeOffset))
            continue;
        if (key == "components")
            _context.Error("a nested template takes overrides, not components");
        else
            _context.Error(
                fmt::format("unknown key \"{}\" (expected template, overrides, name, tag, layer, active, "
                            "transform, children)",
                            key));
    }
    if (auto it = json.find("overrides"); it != json.end())
    {
        ReadContext::Scope scope(_context, "overrides");
        ReadOverrides(*it, nodeOffset, nodeOffset, endNode);
    }
    if (auto it = json.find("children"); it != json.end())
    {
        ReadContext::Scope scope(_context, "children");
        if (!it->is_array())
        {
            _context.Error(fmt::format("expected a list of objects, found {}", DescribeJson(*it)));
        }
        else
        {
            for (std::size_t i = 0; i < it->size(); ++i)
            {
                ReadContext::Scope item(_context, i);
                ReadNode((*it)[i], nodeOffset);
            }
        }
    }
    return nodeOffset;
}

// Returns true when the key is an object property, even if its value was rejected. The caller then
// does not report the same key a second time as unknown.
bool TemplateLoader::ReadObjectKey(const std::string& key, const Json& value, int index)
{
    Template::Node& node = _target->_nodes[index];
    if (key == "name" || key == "tag")
    {
        if (!value.is_string())
            _context.Error(fmt::format("expected a string, found {}", DescribeJson(value)));
        else
            (key == "name" ? node.name : node.tag) = value.get<std::string>();
        return true;
    }
    if (key == "active")
    {
        if (!value.is_boolean())
            _context.Error(fmt::format("expected true or false, found {}", DescribeJson(value)));
        else
            node.active = value.get<bool>();
        return true;
    }
    if (key == "layer")
    {
        if (value.is_string())
        {
            const std::string& name = value.get_ref<const std::string&>();
            // Without a database there is no layer table to ask, so "Default" is the one name
            // accepted and maps to 0.
            int layer =
                _context.database ? _context.database->LayerIndex(name) : (name == "Default" ? 0 : -1);
            if (layer < 0)
                _context.Error(fmt::format("unknown layer \"{}\"", name));
            else
                node.layer = layer;
        }
        else if (value.is_number_integer() && value.get<long long>() >= 0 && value.get<long long>() < 32)
        {
            // The range was tested as long long first, so a number too big for an int is rejected
            // instead of being cut down to some valid-looking layer.
            node.layer = value.get<int>();
        }
        else
        {
            _context.Error(
                fmt::format("expected a layer name or a layer number 0-31, found {}", DescribeJson(value)));
        }
        return true;
    }
    if (key == "transform")
    {
        ReadTransform(value, node);
        return true;
    }
    return false;
}

void TemplateLoader::ReadTransform(const Json& json, Template::Node& node)
{
    if (!json.is_object())
    {
        _context.Error(fmt::format("expected a transform object {{position, rotation, scale}}, found {}",
                                   DescribeJson(json)));
        return;
    }
    // Keys that are absent leave the node's present value alone. For an instance or an override
    // that is the value from the nested template, so writing only "position" keeps its rotation
    // and scale.
    for (const auto& [key, value] : json.items())
    {
        ReadContext::Scope scope(_context, key);
        if (key == "position")
            Codecs::Vec3().Read(value, &node.position, _context);
        else if (key == "rotation")
            Codecs::Quat().Read(value, &node.rotation, _context);
        else if (key == "scale")
            Codecs::Vec3().Read(value, &node.scale, _context);
        else
            _context.Error(fmt::format("unknown key \"{}\" (expected position, rotation, scale)", key));
    }
}

void TemplateLoader::ReadComponents(const Json& json, int node)
{
    if (!json.is_array())
    {
        _context.Error(fmt::format("expected a list of components, found {}", DescribeJson(json)));
        return;
    }
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        ReadContext::Scope item(_context, i);
        const Json& entry = json[i];
        if (!entry.is_object())
        {
            _context.Error(
                fmt::format("expected a component object {{\"type\": ...}}, found {}", DescribeJson(entry)));
            continue;
        }
        auto typeIt = entry.find("type");
        if (typeIt == entry.end() || !typeIt->is_string())
        {
            _context.Error("expected \"type\" naming the component type");
            continue;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* type = _context.registry.Find(typeName);
        {
            ReadContext::Scope scope(_context, "type");
            if (typeName == "Transform")
            {
                _context.Error("the transform is written as \"transform\" on the object, not as a component");
                continue;
            }
            if (!type || !type->isComponent)
            {
                _context.Error(fmt::format("unknown component type \"{}\"", typeName));
                continue;
            }
            if (!type->createComponent)
            {
                _context.Error(fmt::format("component type \"{}\" is abstract", typeName));
                continue;
            }
        }
        Template::ComponentProto proto;
        proto.type = type;
        proto.prototype = ComponentRegistry::Create(*type);
        proto.node = node;
        // Placed after the last check that can reject the entry. From here the component is
        // certain to be pushed below, whatever errors its fields have, which keeps _refs and the
        // component array the same length.
        _refs.emplace_back();
        for (const auto& [key, value] : entry.items())
        {
            ReadContext::Scope scope(_context, key);
            if (key == "type")
                continue;
            if (key == "enabled")
            {
                if (!value.is_boolean())
                    _context.Error(fmt::format("expected true or false, found {}", DescribeJson(value)));
                else
                    proto.enabled = value.get<bool>();
            }
            else if (key == "fields")
            {
                // References are parked in the map of this component, and only while its fields
                // are read. Setting it back to null keeps a later read from parking entries under
                // the wrong component.
                _context.refs = &_refs.back();
                ReadFields(value, type->fromComponent(proto.prototype.get()), *type, _context);
                _context.refs = nullptr;
                NoteNulls(value, proto);
            }
            else
            {
                _context.Error(fmt::format("unknown key \"{}\" (expected type, enabled, fields)", key));
            }
        }
        // Moving the entry hands over the pointer to the prototype but does not move the prototype
        // itself, so the addresses used as keys in _refs stay valid, also when the vector grows.
        _target->_components.push_back(std::move(proto));
    }
}

void TemplateLoader::ReadOverrides(const Json& json, int instanceRoot, int firstNode, int endNode)
{
    if (!json.is_object())
    {
        _context.Error(
            fmt::format("expected an object of overrides by object path, found {}", DescribeJson(json)));
        return;
    }
    for (const auto& [path, entry] : json.items())
    {
        ReadContext::Scope scope(_context, path);
        const int node = ResolvePath(path, instanceRoot, firstNode, endNode);
        if (node < 0)
        {
            _context.Error(fmt::format("override path \"{}\" names no object in the nested template", path));
            continue;
        }
        if (!entry.is_object())
        {
            _context.Error(fmt::format("expected an object of overrides, found {}", DescribeJson(entry)));
            continue;
        }
        for (const auto& [key, value] : entry.items())
        {
            ReadContext::Scope keyScope(_context, key);
            if (IsObjectProperty(key))
            {
                ReadObjectKey(key, value, node);
                continue;
            }
            const TypeInfo* type = _context.registry.Find(key);
            if (!type || !type->isComponent)
            {
                _context.Error(fmt::format("unknown component type \"{}\"", key));
                continue;
            }
            const Template::Node& target = _target->_nodes[node];
            int found = -1;
            for (int c = target.firstComponent;
                 c < target.firstComponent + target.componentCount && found < 0; ++c)
            {
                const auto& proto = _target->_components[c];
                // The first component of that type or of a derived type is taken, so if an object
                // carries two that match, only the first can be reached by an override.
                if (proto.type == type || type->isInstance(*proto.prototype))
                    found = c;
            }
            if (found < 0)
            {
                _context.Error(fmt::format("object \"{}\" has no {} component to override", path, key));
                continue;
            }
            auto& proto = _target->_components[found];
            _context.refs = &_refs[found];
            // The fields are read through the component's own type, not the type named by the key.
            // An override written under a base type can therefore also set fields of the derived
            // one.
            ReadFields(value, proto.type->fromComponent(proto.prototype.get()), *proto.type, _context);
            _context.refs = nullptr;
            NoteNulls(value, proto);
        }
    }
}

// A parent of -1 finds roots, which is how scene paths start. Among siblings with the same name
// the one with the lowest index wins, so the others cannot be reached by path.
int TemplateLoader::FindChild(int parent, const std::string& name, int firstNode, int endNode) const
{
    const auto& nodes = _target->_nodes;
    for (int i = firstNode; i < endNode; ++i)
        if (nodes[i].parent == parent && nodes[i].name == name)
            return i;
    return -1;
}

// Walks the path one name at a time, starting below base, so the name of base is not part of the
// path. An empty path means base itself, and a step without a match gives -1.
int TemplateLoader::ResolvePath(const std::string& path, int base, int firstNode, int endNode) const
{
    int current = base;
    std::size_t start = 0;
    if (path.empty())
        return base;
    // For "A/B" the steps are "A" with start 0 and "B" with start 2; start then becomes 4, past
    // the size of 3, and the loop ends. Because of <=, a trailing slash adds one more step that
    // looks for a child with an empty name.
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string step = path.substr(start, end - start);
        current = FindChild(current, step, firstNode, endNode);
        if (current < 0)
            return -1;
        start = end + 1;
    }
    return current;
}

int TemplateLoader::FindComponentOn(int node, const std::string& typeName, const RefTarget& target) const
{
    const TypeInfo* named = typeName.empty() ? nullptr : _context.registry.Find(typeName);
    const Template::Node& n = _target->_nodes[node];
    for (int c = n.firstComponent; c < n.firstComponent + n.componentCount; ++c)
    {
        const auto& proto = _target->_components[c];
        // When a type is named, a component must be of it or derive from it, and must still be
        // accepted by the field's target below. With no name given, the first component the field
        // accepts is taken.
        if (named && proto.type != named && !(named->isInstance && named->isInstance(*proto.prototype)))
            continue;
        if (target.accepts(*proto.prototype))
            return c;
    }
    return -1;
}

void TemplateLoader::ResolveRefs()
{
    const int nodeCount = static_cast<int>(_target->_nodes.size());
    const char* where = _scene ? "scene" : "template";
    for (auto& refs : _refs)
    {
        for (auto& [address, ref] : refs)
        {
            // Entries replayed from a nested template already hold indexes into this tree and have
            // no path to look up.
            if (ref.resolved)
                continue;
            // A template path starts below its root, node 0, so an empty path means the root. A
            // scene path starts above all roots at -1, so its first step names a root and an empty
            // path is an error. Names are compared as they stand after all overrides.
            const int node = ResolvePath(ref.path, _scene ? -1 : 0, 0, nodeCount);
            if (node < 0)
            {
                _context.ErrorAt(ref.pointer,
                                 fmt::format("reference \"{}\" names no object in the {}", ref.path, where));
                continue;
            }
            const RefTarget& target = ref.codec->Target();
            if (!ref.component.empty() && ref.component != "Transform" && ref.component != "SceneObject" &&
                !_context.registry.Find(ref.component))
            {
                _context.ErrorAt(ref.pointer + "/component",
                                 fmt::format("unknown component type \"{}\"", ref.component));
                continue;
            }
            int component = -1;
            // A reference to an object or transform needs only the node, and component stays -1.
            // Only the remaining targets are searched for, and only there is the target's accepts
            // function called.
            if (!target.isObject && !target.isTransform)
            {
                component = FindComponentOn(node, ref.component, target);
                if (component < 0)
                {
                    _context.ErrorAt(
                        ref.pointer,
                        fmt::format("object \"{}\" has no {} component", ref.path,
                                    ref.component.empty() ? std::string(target.typeName) : ref.component));
                    continue;
                }
            }
            ref.resolved = true;
            ref.node = node;
            ref.componentIndex = component;
        }
    }
}

void TemplateLoader::FreezeRefs()
{
    auto& components = _target->_components;
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        // A component with no entries, or with none that resolved, keeps an empty slot list.
        // ReadInstance relies on that to skip the replay.
        if (_refs[i].empty())
            continue;
        SlotCollector collect(_refs[i]);
        VisitComponentRefs(components[i], collect);
        if (collect.any)
            components[i].refs = std::move(collect.slots);
    }
}

bool TemplateLoader::Finish(bool singleRoot)
{
    if (singleRoot && _target->_roots.size() != 1)
    {
        // Reached when the document gave no usable root, for example because it is not an object.
        // The target is marked complete all the same, as reading is over, but its references are
        // not resolved.
        _target->_complete = true;
        return false;
    }
    // The order matters: freezing copies only resolved entries into slots, and the entries can be
    // dropped once the slots hold their indexes.
    ResolveRefs();
    FreezeRefs();
    _refs.clear();
    _target->_complete = true;
    return true;
}
} // namespace Engine
