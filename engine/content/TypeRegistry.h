#pragma once

#include "engine/content/FieldCodec.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine
{
class Component;
class ReadContext;

// One registered field: its content name, its codec and how to reach it
// inside an object of the owning type.
struct FieldInfo
{
    std::string name;
    const FieldCodec* codec = nullptr;
    std::function<void*(void*)> member;
    // A reference or asset every scene must set (or write null to leave
    // empty on purpose); `longshot validate` reports one left out.
    bool required = false;

    void* In(void* object) const { return member(object); }
    const void* In(const void* object) const { return member(const_cast<void*>(object)); }
};

// Everything the content side knows about a component or record type.
struct TypeInfo
{
    explicit TypeInfo(std::type_index t) : type(t) {}

    std::string name;
    std::type_index type;
    bool isComponent = false;
    std::vector<FieldInfo> fields;
    // Components: a default-constructed instance (null for abstract types),
    // the T* inside a Component* and whether a component is a T.
    std::unique_ptr<Component> (*createComponent)() = nullptr;
    void* (*fromComponent)(Component*) = nullptr;
    bool (*isInstance)(const Object&) = nullptr;
    // Records: a shared default instance, for data assets.
    std::shared_ptr<void> (*createShared)() = nullptr;
    // A check of the whole object, run after each block of its fields was
    // read; it reports what no single field can see (two entries clashing).
    std::function<void(const void*, ReadContext&)> check;

    const FieldInfo* FindField(std::string_view fieldName) const;
    bool HasRefs() const;
};

// Names of an enumeration's values, written by name in content.
struct EnumInfo
{
    std::string name;
    std::vector<std::pair<std::string, long long>> values;

    const std::string* NameOf(long long value) const;
    std::string NameList() const; // "Sniper, Rocket, Riffle, Gun"
};

// Handed to a type's static Describe: the one place its fields are listed.
//
//   void Weapon::Describe(Engine::TypeBuilder<Weapon>& type)
//   {
//       type.Name("Weapon").Field("damage", &Weapon::damage).Field("muzzle", &Weapon::muzzle);
//   }
template <typename T> struct TypeBuilder
{
    explicit TypeBuilder(TypeInfo& target) : info(target) {}

    TypeBuilder& Name(std::string_view name)
    {
        info.name = name;
        return *this;
    }

    template <typename C, typename M> TypeBuilder& Field(std::string_view name, M C::*member)
    {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "the member must belong to the type");
        info.fields.push_back(FieldInfo{std::string(name), &FieldTraits<M>::Codec(),
                                        [member](void* object) -> void*
                                        { return &(static_cast<C&>(*static_cast<T*>(object)).*member); }});
        return *this;
    }

    // Marks the field registered last as one content must set.
    TypeBuilder& Required()
    {
        if (!info.fields.empty())
            info.fields.back().required = true;
        return *this;
    }

    // Adds a check of the whole object (see TypeInfo::check).
    TypeBuilder& Check(void (*check)(const T&, ReadContext&))
    {
        info.check = [check](const void* object, ReadContext& context)
        { check(*static_cast<const T*>(object), context); };
        return *this;
    }

    // Takes over the fields a base class registered, in front of this type's own.
    template <typename B> TypeBuilder& Base()
    {
        static_assert(std::is_base_of_v<B, T>);
        for (const FieldInfo& field : TypeInfoOf<B>().fields)
        {
            auto inner = field.member;
            info.fields.push_back(FieldInfo{field.name, field.codec,
                                            [inner](void* object) -> void*
                                            { return inner(static_cast<B*>(static_cast<T*>(object))); },
                                            field.required});
        }
        return *this;
    }

    TypeInfo& info;
};

// Handed to the Describe(EnumBuilder<E>&) declared next to an enumeration.
template <typename E> struct EnumBuilder
{
    explicit EnumBuilder(EnumInfo& target) : info(target) {}

    EnumBuilder& Name(std::string_view name)
    {
        info.name = name;
        return *this;
    }
    EnumBuilder& Value(std::string_view name, E value)
    {
        info.values.emplace_back(std::string(name), static_cast<long long>(value));
        return *this;
    }

    EnumInfo& info;
};

namespace Detail
{
template <typename T> std::unique_ptr<Component> CreateComponent()
{
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
        return nullptr;
    else
        return std::unique_ptr<Component>(new T());
}
template <typename T> void* FromComponent(Component* component)
{
    return static_cast<T*>(component);
}
template <typename T> bool IsInstance(const Object& object)
{
    return dynamic_cast<const T*>(&object) != nullptr;
}
template <typename T> std::shared_ptr<void> CreateShared()
{
    if constexpr (std::is_default_constructible_v<T>)
        return std::make_shared<T>();
    else
        return nullptr;
}
} // namespace Detail

// The description of T, built once from T::Describe.
template <typename T> const TypeInfo& TypeInfoOf()
{
    static const TypeInfo info = []
    {
        TypeInfo built{std::type_index(typeid(T))};
        if constexpr (std::is_base_of_v<Component, T>)
        {
            built.isComponent = true;
            built.createComponent = &Detail::CreateComponent<T>;
            built.fromComponent = &Detail::FromComponent<T>;
            built.isInstance = &Detail::IsInstance<T>;
        }
        else
        {
            built.createShared = &Detail::CreateShared<T>;
        }
        TypeBuilder<T> builder(built);
        T::Describe(builder);
        if (built.name.empty())
            built.name = typeid(T).name();
        return built;
    }();
    return info;
}

// The value names of E, from the Describe(EnumBuilder<E>&) found next to E.
template <typename E> const EnumInfo& EnumInfoOf()
{
    static const EnumInfo info = []
    {
        EnumInfo built;
        EnumBuilder<E> builder(built);
        Describe(builder);
        return built;
    }();
    return info;
}

// Content names of the registered component and record types. Type metadata
// only: filled once at start-up by RegisterEngineTypes / RegisterGameTypes
// (explicit calls, so registrations in static libraries are never dropped by
// the linker) and read from then on.
class TypeRegistry
{
public:
    static TypeRegistry& Global();

    // Registering the same type twice is harmless; a name taken by another
    // type is an error and the first type keeps the name.
    template <typename T> bool Register() { return Add(TypeInfoOf<T>()); }
    bool Add(const TypeInfo& info);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The registered type of a live component (by its dynamic type).
    const TypeInfo* FindFor(const Component& component) const;
    std::size_t Count() const { return _byName.size(); }

private:
    std::unordered_map<std::string, const TypeInfo*> _byName;
    std::unordered_map<std::type_index, const TypeInfo*> _byType;
};

// Out-of-line members of the codec templates that need the infos above.
template <typename E> std::string EnumCodec<E>::Expected() const
{
    return "one of the " + EnumInfoOf<E>().name + " names (" + EnumInfoOf<E>().NameList() + ")";
}
template <typename T> std::string AssetCodec<T>::Expected() const
{
    return "an asset path or inline record of type " + TypeInfoOf<std::remove_const_t<T>>().name;
}
template <typename T> std::string TemplateRefCodec<T>::Expected() const
{
    return "a path to a template with root component " + TypeInfoOf<T>().name;
}
template <typename T> std::string RecordCodec<T>::Expected() const
{
    return "a record of type " + TypeInfoOf<T>().name;
}
template <typename T> RefTarget RefCodec<T>::MakeTarget()
{
    RefTarget target;
    if constexpr (std::is_same_v<T, SceneObject>)
    {
        target.typeName = "SceneObject";
        target.isObject = true;
    }
    else if constexpr (std::is_same_v<T, Transform>)
    {
        target.typeName = "Transform";
        target.isTransform = true;
    }
    else if constexpr (HasDescribe<T>::value)
    {
        target.typeName = TypeInfoOf<T>().name;
    }
    else
    {
        target.typeName = typeid(T).name();
    }
    target.accepts = &Detail::IsInstance<T>;
    return target;
}
} // namespace Engine
