/*
 * Builds components from their TypeInfo. Clone makes a default instance through Create and then
 * has CopyFields carry each registered field across with that field's codec, so a null from Create
 * comes back as null with nothing copied.
 */
#include "engine/content/ComponentRegistry.h"

#include "engine/content/TypeRegistry.h"
#include "engine/scene/Component.h"

namespace Engine
{
std::unique_ptr<Component> ComponentRegistry::Create(const TypeInfo& type)
{
    if (!type.isComponent || !type.createComponent)
        return nullptr;
    std::unique_ptr<Component> component = type.createComponent();
    if (component)
        component->_typeName = type.name;
    return component;
}

std::unique_ptr<Component> ComponentRegistry::Clone(const Component& source, const TypeInfo& type,
                                                    CopyContext& context)
{
    std::unique_ptr<Component> copy = Create(type);
    if (copy)
        CopyFields(source, *copy, type, context);
    return copy;
}

void ComponentRegistry::CopyFields(const Component& source, Component& target, const TypeInfo& type,
                                   CopyContext& context)
{
    // fromComponent takes a non-const pointer, hence the cast; the source is still only read,
    // since the result is kept as a const void*.
    const void* from = type.fromComponent(const_cast<Component*>(&source));
    void* to = type.fromComponent(&target);
    for (const FieldInfo& field : type.fields)
        field.codec->Copy(field.In(from), field.In(to), context);
}
} // namespace Engine
