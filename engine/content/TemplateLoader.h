#pragma once

#include "engine/content/ContentError.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/ReadContext.h"
#include "engine/content/Template.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class ContentDatabase;
class TypeRegistry;

// Reads a template or scene document into a Template. Template documents are
// one object node:
//
//   {"name": "Enemy", "tag": "Body", "layer": "Default", "active": true,
//    "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//    "components": [{"type": "BotHealth", "enabled": true, "fields": {"health": 100}}],
//    "children": [{...}, {"template": "templates/bots/Rig.json", "name": "Rig",
//                         "overrides": {"Hips/Head": {"active": false, "Collider": {"radius": 0.2}}}}]}
//
// Scene documents are {"objects": [node, ...]}. References are written
// {"ref": "Rig/Hips/Head", "component": "Collider"} (or just the path) and
// name objects by path from the template root; in a scene the first step is
// a root object's name. In overrides, paths name objects inside the instance
// while references inside the overridden fields still count from the root of
// the file they are written in.
class TemplateLoader
{
public:
    TemplateLoader(ContentDatabase* database, const TypeRegistry& registry, std::string file,
                   ContentErrors& errors);

    // Fills `target`; returns false if the document had errors.
    bool ReadTemplate(const Json& document, Template& target);
    bool ReadScene(const Json& document, Template& target);

private:
    int ReadNode(const Json& json, int parent);
    int ReadPlainNode(const Json& json, int parent);
    int ReadInstance(const Json& json, int parent);
    bool ReadObjectKey(const std::string& key, const Json& value, int node);
    void ReadTransform(const Json& json, Template::Node& node);
    void ReadComponents(const Json& json, int node);
    void ReadOverrides(const Json& json, int instanceRoot, int firstNode, int endNode);
    int FindChild(int parent, const std::string& name, int firstNode, int endNode) const;
    int ResolvePath(const std::string& path, int base, int firstNode, int endNode) const;
    int FindComponentOn(int node, const std::string& typeName, const RefTarget& target) const;
    void ResolveRefs();
    void FreezeRefs();
    bool Finish(bool singleRoot);
    // Reports required fields a scene leaves unset; runs before Finish,
    // while each reference still shows whether it was written.
    void CheckRequiredFields();
    std::string NodePath(int node) const;

    ReadContext _context;
    Template* _target = nullptr;
    std::deque<PendingRefs> _refs; // parallel to the template's components while reading
    bool _scene = false;
    int _depth = 0;
};
} // namespace Engine
