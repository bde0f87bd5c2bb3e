#pragma once

#include <memory>

namespace Engine
{
class Component;
class CopyContext;
struct TypeInfo;

// Creates and copies components through their registered description. It is
// the one place that stamps a component with its content type name.
class ComponentRegistry
{
public:
    // A default instance of the type (null for abstract types).
    static std::unique_ptr<Component> Create(const TypeInfo& type);
    // A new component of the same type with every registered field copied;
    // references go through the context's remapping.
    static std::unique_ptr<Component> Clone(const Component& source, const TypeInfo& type,
                                            CopyContext& context);
    // Copies the registered fields of one component onto another of the same type.
    static void CopyFields(const Component& source, Component& target, const TypeInfo& type,
                           CopyContext& context);
};
} // namespace Engine
