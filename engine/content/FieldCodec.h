#pragma once

#include "engine/content/ContentError.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine
{
using Json = nlohmann::json;

class Object;
class Component;
class SceneObject;
class Transform;
class Template;
class ContentDatabase;
class ReadContext;
class CopyContext;
class RefVisitor;
struct TypeInfo;
struct EnumInfo;

// How one C++ field type moves between JSON and memory and how it is copied.
// There is one codec per field type; the field machinery is shared by
// components, records and data assets so that loading, cloning and validation
// cannot drift apart.
class FieldCodec
{
public:
    virtual ~FieldCodec() = default;
    // What the JSON value must be, for error messages ("a number").
    virtual std::string Expected() const = 0;
    virtual void Read(const Json& json, void* value, ReadContext& context) const = 0;
    virtual void Copy(const void* from, void* to, CopyContext& context) const = 0;
    // Visits every object or component reference inside the value, in a
    // fixed order (declaration order, then list order).
    virtual void VisitRefs(void* /*value*/, RefVisitor& /*visitor*/) const {}
    virtual bool HasRefs() const { return false; }
    // Whether the value names nothing (an asset or template left unset), for
    // fields that content must set. Values that always mean something are
    // never empty.
    virtual bool IsEmpty(const void* /*value*/) const { return false; }
};

// What a reference field may point at.
struct RefTarget
{
    std::string_view typeName; // "SceneObject", "Transform", "Collider"
    bool isObject = false;
    bool isTransform = false;
    bool (*accepts)(const Object&) = nullptr;
};

// Codec of Ref<T>: besides reading and copying it can be pointed at a target.
class RefCodecBase : public FieldCodec
{
public:
    virtual const RefTarget& Target() const = 0;
    virtual ObjectId Id(const void* ref) const = 0;
    virtual void Assign(void* ref, Object* target) const = 0;
    bool HasRefs() const override { return true; }
    void VisitRefs(void* value, RefVisitor& visitor) const override;
    std::string Expected() const override;
    void Read(const Json& json, void* value, ReadContext& context) const override;
    void Copy(const void* from, void* to, CopyContext& context) const override;
};

// Receives each reference found by FieldCodec::VisitRefs.
class RefVisitor
{
public:
    virtual ~RefVisitor() = default;
    virtual void Visit(void* ref, const RefCodecBase& codec) = 0;
};

// Maps objects of a source tree to their copies while a tree is cloned.
// References to objects outside the map are kept as they are.
class CopyContext
{
public:
    virtual ~CopyContext() = default;
    virtual Object* Remap(ObjectId /*source*/) const { return nullptr; }
};

// Codecs of the built-in field types.
namespace Codecs
{
const FieldCodec& Bool();
const FieldCodec& Int();
const FieldCodec& Float();
const FieldCodec& String();
const FieldCodec& Vec2();
const FieldCodec& Vec3();
const FieldCodec& Vec4();
const FieldCodec& Quat();
const FieldCodec& RectCodec();
const FieldCodec& TemplateAsset();

// Type-erased helpers the field templates below are built on; they keep the
// JSON library out of every header that describes a type.
bool ReadEnum(const Json& json, const EnumInfo& info, long long& out, ReadContext& context);
std::shared_ptr<void> ReadAsset(const Json& json, const TypeInfo& info, ReadContext& context);
void ReadRecord(const Json& json, void* record, const TypeInfo& info, ReadContext& context);
void CopyRecord(const void* from, void* to, const TypeInfo& info, CopyContext& context);
void VisitRecordRefs(void* record, const TypeInfo& info, RefVisitor& visitor);
bool RecordHasRefs(const TypeInfo& info);
std::shared_ptr<const Template> ReadTemplate(const Json& json, const TypeInfo* rootType,
                                             ReadContext& context);
// Replaces the list with default elements read from a JSON array.
void ReadList(const Json& json, ReadContext& context, const FieldCodec& element, std::size_t (*size)(void*),
              void (*resize)(void*, std::size_t), void* (*at)(void*, std::size_t), void* list);
std::string RecordName(const TypeInfo& info);
} // namespace Codecs

// Parses "#RRGGBB" or "#RRGGBBAA" into a colour with components in [0, 1].
bool ParseHexColor(std::string_view text, glm::vec4& out);
// Rotation from Euler degrees (pitch x, yaw y, roll z; applied z, x, y).
glm::quat QuatFromEuler(glm::vec3 degrees);

template <typename T> struct TypeBuilder;
template <typename T> const TypeInfo& TypeInfoOf();
template <typename E> const EnumInfo& EnumInfoOf();

// A reference to a template asset whose root carries a T component
// ("weaponPrefab": "templates/weapons/Sniper.json").
template <typename T> struct TemplateRef
{
    std::shared_ptr<const Template> asset;
    explicit operator bool() const { return asset != nullptr; }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

template <typename T> struct HasDescribe
{
    static constexpr bool value = requires(TypeBuilder<T> & builder) { T::Describe(builder); };
};

// FieldTraits<T>::Codec() is the codec of a field of type T. A field type
// with no traits does not compile, so a type cannot register a field the
// content side cannot read.
template <typename T, typename Enable = void> struct FieldTraits;

template <> struct FieldTraits<bool>
{
    static const FieldCodec& Codec() { return Codecs::Bool(); }
};
template <> struct FieldTraits<int>
{
    static const FieldCodec& Codec() { return Codecs::Int(); }
};
template <> struct FieldTraits<float>
{
    static const FieldCodec& Codec() { return Codecs::Float(); }
};
template <> struct FieldTraits<std::string>
{
    static const FieldCodec& Codec() { return Codecs::String(); }
};
template <> struct FieldTraits<glm::vec2>
{
    static const FieldCodec& Codec() { return Codecs::Vec2(); }
};
template <> struct FieldTraits<glm::vec3>
{
    static const FieldCodec& Codec() { return Codecs::Vec3(); }
};
template <> struct FieldTraits<glm::vec4>
{
    static const FieldCodec& Codec() { return Codecs::Vec4(); }
};
template <> struct FieldTraits<glm::quat>
{
    static const FieldCodec& Codec() { return Codecs::Quat(); }
};
template <> struct FieldTraits<Rect>
{
    static const FieldCodec& Codec() { return Codecs::RectCodec(); }
};
template <> struct FieldTraits<std::shared_ptr<const Template>>
{
    static const FieldCodec& Codec() { return Codecs::TemplateAsset(); }
};

template <typename E> class EnumCodec final : public FieldCodec
{
public:
    std::string Expected() const override;
    void Read(const Json& json, void* value, ReadContext& context) const override
    {
        long long v = 0;
        if (Codecs::ReadEnum(json, EnumInfoOf<E>(), v, context))
            *static_cast<E*>(value) = static_cast<E>(v);
    }
    void Copy(const void* from, void* to, CopyContext&) const override
    {
        *static_cast<E*>(to) = *static_cast<const E*>(from);
    }
};

template <typename E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static const FieldCodec& Codec()
    {
        static const EnumCodec<E> codec;
        return codec;
    }
};

template <typename T> class RefCodec final : public RefCodecBase
{
public:
    const RefTarget& Target() const override
    {
        static const RefTarget target = MakeTarget();
        return target;
    }
    ObjectId Id(const void* ref) const override { return static_cast<const Ref<T>*>(ref)->Id(); }
    void Assign(void* ref, Object* target) const override
    {
        *static_cast<Ref<T>*>(ref) = Ref<T>(target ? dynamic_cast<T*>(target) : nullptr);
    }

private:
    static RefTarget MakeTarget();
};

template <typename T> struct FieldTraits<Ref<T>>
{
    static const FieldCodec& Codec()
    {
        static const RefCodec<T> codec;
        return codec;
    }
};

// A shared data asset: a path under content/ (loaded once, shared by every
// user) or an inline record.
template <typename T> class AssetCodec final : public FieldCodec
{
public:
    std::string Expected() const override;
    void Read(const Json& json, void* value, ReadContext& context) const override
    {
        auto asset = Codecs::ReadAsset(json, TypeInfoOf<std::remove_const_t<T>>(), context);
        *static_cast<std::shared_ptr<T>*>(value) = std::static_pointer_cast<T>(asset);
    }
    void Copy(const void* from, void* to, CopyContext&) const override
    {
        *static_cast<std::shared_ptr<T>*>(to) = *static_cast<const std::shared_ptr<T>*>(from);
    }
    bool IsEmpty(const void* value) const override { return !*static_cast<const std::shared_ptr<T>*>(value); }
};

template <typename T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<HasDescribe<std::remove_const_t<T>>::value>>
{
    static const FieldCodec& Codec()
    {
        static const AssetCodec<T> codec;
        return codec;
    }
};

template <typename T> class TemplateRefCodec final : public FieldCodec
{
public:
    std::string Expected() const override;
    void Read(const Json& json, void* value, ReadContext& context) const override
    {
        static_cast<TemplateRef<T>*>(value)->asset = Codecs::ReadTemplate(json, &TypeInfoOf<T>(), context);
    }
    void Copy(const void* from, void* to, CopyContext&) const override
    {
        *static_cast<TemplateRef<T>*>(to) = *static_cast<const TemplateRef<T>*>(from);
    }
    bool IsEmpty(const void* value) const override { return !*static_cast<const TemplateRef<T>*>(value); }
};

template <typename T> struct FieldTraits<TemplateRef<T>>
{
    static const FieldCodec& Codec()
    {
        static const TemplateRefCodec<T> codec;
        return codec;
    }
};

// A plain struct with a static Describe, embedded by value.
template <typename T> class RecordCodec final : public FieldCodec
{
public:
    std::string Expected() const override;
    void Read(const Json& json, void* value, ReadContext& context) const override
    {
        Codecs::ReadRecord(json, value, TypeInfoOf<T>(), context);
    }
    void Copy(const void* from, void* to, CopyContext& context) const override
    {
        Codecs::CopyRecord(from, to, TypeInfoOf<T>(), context);
    }
    void VisitRefs(void* value, RefVisitor& visitor) const override
    {
        Codecs::VisitRecordRefs(value, TypeInfoOf<T>(), visitor);
    }
    bool HasRefs() const override { return Codecs::RecordHasRefs(TypeInfoOf<T>()); }
};

template <typename T>
struct FieldTraits<
    T, std::enable_if_t<std::is_class_v<T> && HasDescribe<T>::value && !std::is_base_of_v<Object, T>>>
{
    static const FieldCodec& Codec()
    {
        static const RecordCodec<T> codec;
        return codec;
    }
};

template <typename T> class ListCodec final : public FieldCodec
{
public:
    std::string Expected() const override { return "a list of " + Element().Expected(); }
    void Read(const Json& json, void* value, ReadContext& context) const override
    {
        Codecs::ReadList(json, context, Element(), &Size, &Resize, &At, value);
    }
    void Copy(const void* from, void* to, CopyContext& context) const override
    {
        const auto& source = *static_cast<const std::vector<T>*>(from);
        auto& target = *static_cast<std::vector<T>*>(to);
        target.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i)
            Element().Copy(&source[i], &target[i], context);
    }
    void VisitRefs(void* value, RefVisitor& visitor) const override
    {
        if (!Element().HasRefs())
            return;
        for (auto& element : *static_cast<std::vector<T>*>(value))
            Element().VisitRefs(&element, visitor);
    }
    bool HasRefs() const override { return Element().HasRefs(); }

private:
    static const FieldCodec& Element() { return FieldTraits<T>::Codec(); }
    static std::size_t Size(void* list) { return static_cast<std::vector<T>*>(list)->size(); }
    static void Resize(void* list, std::size_t n) { static_cast<std::vector<T>*>(list)->resize(n); }
    static void* At(void* list, std::size_t i) { return &(*static_cast<std::vector<T>*>(list))[i]; }
};

template <typename T> struct FieldTraits<std::vector<T>, std::enable_if_t<!std::is_same_v<T, bool>>>
{
    static const FieldCodec& Codec()
    {
        static const ListCodec<T> codec;
        return codec;
    }
};
} // namespace Engine
