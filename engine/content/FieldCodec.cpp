/*
 * Turns JSON values into typed C++ fields and copies such fields between objects. ReadFields looks
 * up each JSON key in a TypeInfo and hands the value to that field's codec, which may call back
 * into ReadFields for records, lists and inline assets. Problems do not throw: they go to the
 * ReadContext, which adds the file and the JSON pointer kept by its nested Scopes. Object
 * references are not resolved while reading but parked in the context's refs under the address of
 * the field, so that address has to stay valid until they are settled.
 */
#include "engine/content/FieldCodec.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/ReadContext.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>

namespace Engine
{
// An empty file or pointer gets a placeholder, so the message keeps its three parts.
std::string ContentError::ToString() const
{
    return fmt::format("{}: {}: {}", file.empty() ? "(content)" : file, pointer.empty() ? "(root)" : pointer,
                       message);
}

ReadContext::ReadContext(ContentDatabase* db, const TypeRegistry& types, std::string file,
                         ContentErrors& errors)
    : database(db), registry(types), _file(std::move(file)), _errors(errors)
{
}

void ReadContext::Error(std::string message)
{
    ErrorAt(_pointer, std::move(message));
}

// Takes the place explicitly, for a problem that does not belong to the value now being read;
// Error passes the current pointer.
void ReadContext::ErrorAt(const std::string& pointer, std::string message)
{
    _errors.push_back(ContentError{_file, pointer, std::move(message)});
}

// Notes the pointer's length before adding a step, and the destructor cuts back to it. Scopes must
// therefore end in the reverse order of their creation, as local variables do. Inside "/fields",
// the key "a/b" gives "/fields/a~1b", and leaving the scope restores "/fields".
ReadContext::Scope::Scope(ReadContext& context, std::string_view key)
    : _context(context), _length(context._pointer.size())
{
    // JSON pointer escaping: "~" is "~0", "/" is "~1".
    context._pointer += '/';
    for (char c : key)
    {
        if (c == '~')
            context._pointer += "~0";
        else if (c == '/')
            context._pointer += "~1";
        else
            context._pointer += c;
    }
}

ReadContext::Scope::Scope(ReadContext& context, std::size_t index)
    : _context(context), _length(context._pointer.size())
{
    context._pointer += '/';
    context._pointer += std::to_string(index);
}

ReadContext::Scope::~Scope()
{
    _context._pointer.resize(_length);
}

// The texts are worded to follow "found" in an error message. Whole and fractional numbers share
// one text, so 3.5 in an int field reads "expected a whole number, found a number".
std::string DescribeJson(const Json& json)
{
    switch (json.type())
    {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

// Only keys present in the JSON touch the object; the other fields keep what they held, which lets
// a record be laid over defaults or over earlier values. An unknown key is reported and skipped,
// so one pass can collect several errors.
void ReadFields(const Json& json, void* object, const TypeInfo& type, ReadContext& context)
{
    if (!json.is_object())
    {
        context.Error(
            fmt::format("expected an object of {} fields, found {}", type.name, DescribeJson(json)));
        return;
    }
    for (const auto& [key, value] : json.items())
    {
        ReadContext::Scope scope(context, key);
        const FieldInfo* field = type.FindField(key);
        if (!field)
        {
            context.Error(fmt::format("unknown field \"{}\" of {}", key, type.name));
            continue;
        }
        field->codec->Read(value, field->In(object), context);
    }
    // The type's own check runs after the fields, so it sees their final values. It also runs when
    // some of them failed, and must cope with fields that kept their old value.
    if (type.check)
        type.check(object, context);
}

namespace
{
void WrongType(ReadContext& context, const FieldCodec& codec, const Json& json)
{
    context.Error(fmt::format("expected {}, found {}", codec.Expected(), DescribeJson(json)));
}

// Copies by plain assignment and ignores the CopyContext, so it suits only values that hold no
// object references. For a shared_ptr the copy shares the same object.
template <typename T> class PlainCodec : public FieldCodec
{
public:
    void Copy(const void* from, void* to, CopyContext&) const override
    {
        *static_cast<T*>(to) = *static_cast<const T*>(from);
    }
};

class BoolCodecImpl final : public PlainCodec<bool>
{
public:
    std::string Expected() const override { return "true or false"; }
    void Read(const Json& json, void* value, ReadContext& context) const override
    {
        if (!json.is_boolean())
            return WrongType(context, *this, json);
        *static_cast<bool*>(value) = json.get<bool>();
    }
};

class IntCodecImpl final : public PlainCodec<int>
{
public:
    std::string Expected() const override { return "a whole number"; }
    void Read(const Json& json, void* value, ReadContext& context) const override
    {
        if (json.is_number_integer() || json.is_number_unsigned())
        {
            // Unsigned values are compared as unsigned first, because one above the int64 range
            // could turn negative when read as signed and slip past the limit. 3000000000 is above
            // the int maximum of 2147483647 and is reported, leaving the field as it was.
            if (json.is_number_unsigned() ? json.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                          : (json.get<std::int64_t>() > std::numeric_limits<int>::max() ||
                                             json.get<std::int64_t>() < std::numeric_limits<int>::min()))
            {
                context.Error(fmt::format("{} is out of range for a whole number", json.dump()));
                return;
            }
            *static_cast<int*>(value) = static_cast<int>(json.get<std::int64_t>());
            return;
        }
        if (json.is_number_float())
        {
            double d = json.get<double>();
            // A float without a fraction counts as whole: 3.0 is stored as 3, while 3.5 falls
            // through to the wrong type error. The range test has to come before the cast, since
            // casting a double that does not fit an int is undefined.
            if (std::trunc(d) == d && std::fabs(d) <= std::numeric_limits<int>::max())
            {
                *static_cast<int*>(value) = static_cast<int>(d);
                return;
            }
        }
        WrongType(context, *this, json);
    }
};

// Numbers beyond single precision would turn into infinities.
bool ReadNumber(const Json& json, float& out)
{
    // On failure `out` is left untouched; callers rely on this to keep the old value of a field.
    if (!json.is_number())
        return false;
    const double value = json.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return false;
    out = static_cast<float>(value);
    return true;
}

class FloatCodecImpl final : public PlainCodec<float>
{
public:
    std::string Expected() const override { return "a number"; }
    void Read(const Json& json, void* value, ReadContext& context) const override
    {
        if (ReadNumber(json, *static_cast<float*>(value)))
            return;
        // ReadNumber fails both for non-numbers and for numbers too large for a float, such as
        // 1e39; the two cases get different messages.
        if (json.is_number())
            context.Error(fmt::format("{} is out of range for a number", json.dump()));
        else
            WrongType(context, *this, json);
    }
};

class StringCodecImpl final : public PlainCodec<std::string>
{
public:
    std::string Expected() const override { return "a string"; }
    void Read(const Json& json, void* value, ReadContext& context) const override
    {
        if (!json.is_string())
            return WrongType(context, *this, json);
        *static_cast<std::string*>(value) = json.get<std::string>();
    }
};

// Vectors read from [x, y, ...] or {"x": .., "y": ..}; components left out
// of the object form keep their value.
template <int N> bool ReadComponents(const Json& json, float* out)
{
    static constexpr const char* names[] = {"x", "y", "z", "w"};
    // Works on a copy that is written back only at the end, so a bad third component does not
    // leave the first two changed.
    float values[N];
    for (int i = 0; i < N; ++i)
        values[i] = out[i];
    if (json.is_array())
    {
        // The list form must have exactly N entries; unlike the object form it cannot leave any
        // out.
        if (json.size() != N)
            return false;
        for (int i = 0; i < N; ++i)
            if (!ReadNumber(json[static_cast<std::size_t>(i)], values[i]))
                return false;
    }
    else if (json.is_object())
    {
        for (const auto& [key, item] : json.items())
        {
            int index = -1;
            for (int i = 0; i < N; ++i)
                if (key == names[i])
                    index = i;
            // The index stays -1 for a key this size does not have, such as "z" in a two-component
            // vector, and the whole value is then refused. Testing it first also keeps `values`
            // from being indexed with -1.
            if (index < 0 || !ReadNumber(item, values[index]))
                return false;
        }
    }
    else
    {
        return false;
    }
    for (int i = 0; i < N; ++i)
        out[i] = values[i];
    return true;
}

template <int N, typename V> class VecCodecImpl final : public PlainCodec<V>
{
public:
    std::string Expected() const override
    {
        static constexpr const char* lists[] = {"", "", "[x, y]", "[x, y, z]", "[x, y, z, w]"};
        std::string text = fmt::format("a list of {} numbers {}", N, lists[N]);
        if (N == 4)
            text += " or a colour \"#RRGGBB[AA]\"";
        return text;
    }
    void Read(const Json& json, void* value, ReadContext& context) const override
    {
        V& v = *static_cast<V*>(value);
        if constexpr (N == 4)
        {
            // A string is settled here whether or not it parses, so a bad colour gets only the
            // colour message and not a second one about the wrong type.
            if (json.is_string())
            {
                if (!ParseHexColor(json.get_ref<const std::string&>(), v))
                    context.Error(fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"{}\"",
                                              json.get_ref<const std::string&>()));
                return;
            }
        }
        // Starts from the current vector, so {"y": 2} laid over (1, 5, 3) gives (1, 2, 3).
        float components[N];
        for (int i = 0; i < N; ++i)
            components[i] = v[i];
        if (!ReadComponents<N>(json, components))
            return WrongType(context, *this, json);
        for (int i = 0; i < N; ++i)
            v[i] = components[i];
    }
};

class QuatCodecImpl final : public PlainCodec<glm::quat>
{
public:
    std::string Expected() const override { return "Euler angles in degrees [x, y, z]"; }
    void Read(const Json& json, void* value, ReadContext& context) const override
    {
        // Starts from zero instead of the present rotation, so unlike in a vector an axis left out
        // is reset: {"y": 90} means (0, 90, 0) whatever the field held before.
        float degrees[3] = {0, 0, 0};
        if (!ReadComponents<3>(json, degrees))
            return WrongType(context, *this, json);
        *static_cast<glm::quat*>(value) = QuatFromEuler({degrees[0], degrees[1], degrees[2]});
    }
};

class RectCodecImpl final : public PlainCodec<Rect>
{
public:
    std::string Expected() const override { return "a rectangle [x, y, width, height]"; }
    void Read(const Json& json, void* value, ReadContext& context) const override
    {
        Rect& r = *static_cast<Rect*>(value);
        // Seeded with the current rectangle, so the object form may give only some of its sides.
        // The rectangle is replaced only if every entry was good.
        float v[4] = {r.x, r.y, r.width, r.height};
        bool ok = false;
        if (json.is_array())
        {
            ok = ReadComponents<4>(json, v);
        }
        else if (json.is_object())
        {
            ok = true;
            static constexpr const char* names[] = {"x", "y", "width", "height"};
            for (const auto& [key, item] : json.items())
            {
                int index = -1;
                for (int i = 0; i < 4; ++i)
                    if (key == names[i])
                        index = i;
                if (index < 0 || !ReadNumber(item, v[index]))
                    ok = false;
            }
        }
        if (!ok)
            return WrongType(context, *this, json);
        r = Rect{v[0], v[1], v[2], v[3]};
    }
};

// Drops the parked references of values about to be replaced.
class ForgetRefs final : public RefVisitor
{
public:
    explicit ForgetRefs(PendingRefs& refs) : _refs(refs) {}
    // Parked references are keyed by the address of the reference field, so the address alone
    // finds the entry; erasing one that is not there does nothing.
    void Visit(void* ref, const RefCodecBase&) override { _refs.erase(ref); }

private:
    PendingRefs& _refs;
};

class TemplateAssetCodecImpl final : public PlainCodec<std::shared_ptr<const Template>>
{
public:
    std::string Expected() const override { return "a path to a template"; }
    // Passing no root type means that a template is accepted whatever components its root has.
    void Read(const Json& json, void* value, ReadContext& context) const override
    {
        *static_cast<std::shared_ptr<const Template>*>(value) = Codecs::ReadTemplate(json, nullptr, context);
    }
    bool IsEmpty(const void* value) const override
    {
        return !*static_cast<const std::shared_ptr<const Template>*>(value);
    }
};
} // namespace

namespace Codecs
{
// Each accessor from here to TemplateAsset returns one function-local static, built on first use.
// Type descriptions set up during static initialisation can thus take a codec without depending on
// the order of source files, and may keep its address.
const FieldCodec& Bool()
{
    static const BoolCodecImpl codec;
    return codec;
}
const FieldCodec& Int()
{
    static const IntCodecImpl codec;
    return codec;
}
const FieldCodec& Float()
{
    static const FloatCodecImpl codec;
    return codec;
}
const FieldCodec& String()
{
    static const StringCodecImpl codec;
    return codec;
}
const FieldCodec& Vec2()
{
    static const VecCodecImpl<2, glm::vec2> codec;
    return codec;
}
const FieldCodec& Vec3()
{
    static const VecCodecImpl<3, glm::vec3> codec;
    return codec;
}
const FieldCodec& Vec4()
{
    static const VecCodecImpl<4, glm::vec4> codec;
    return codec;
}
const FieldCodec& Quat()
{
    static const QuatCodecImpl codec;
    return codec;
}
const FieldCodec& RectCodec()
{
    static const RectCodecImpl codec;
    return codec;
}
const FieldCodec& TemplateAsset()
{
    static const TemplateAssetCodecImpl codec;
    return codec;
}

// Names must match exactly, case included. `out` is written only on a match, so after a false
// return the caller still has its old value.
bool ReadEnum(const Json& json, const EnumInfo& info, long long& out, ReadContext& context)
{
    if (!json.is_string())
    {
        context.Error(fmt::format("expected one of the {} names ({}), found {}", info.name, info.NameList(),
                                  DescribeJson(json)));
        return false;
    }
    const auto& name = json.get_ref<const std::string&>();
    for (const auto& [valueName, value] : info.values)
    {
        if (valueName == name)
        {
            out = value;
            return true;
        }
    }
    context.Error(
        fmt::format("unknown {} name \"{}\" (expected one of {})", info.name, name, info.NameList()));
    return false;
}

// Null gives no asset, a string is a path loaded through the database, and an object is an inline
// record made for this field alone. A null result can thus mean either an explicit null or a
// reported error; the context's errors tell them apart.
std::shared_ptr<void> ReadAsset(const Json& json, const TypeInfo& info, ReadContext& context)
{
    if (json.is_null())
        return nullptr;
    if (json.is_string())
    {
        if (!context.database)
        {
            context.Error("asset paths cannot be resolved here");
            return nullptr;
        }
        return context.database->LoadAssetFor(json.get<std::string>(), info, context);
    }
    if (json.is_object())
    {
        // An inline record belongs to no tree, so it cannot point into one.
        auto asset = info.createShared ? info.createShared() : nullptr;
        if (!asset)
        {
            context.Error(fmt::format("{} cannot be created from content", info.name));
            return nullptr;
        }
        // With refs set to null, RefCodecBase::Read reports any non-null reference inside the
        // record instead of parking it. The pointer has to be put back afterwards, or the fields
        // that follow in the surrounding template would lose their references too.
        PendingRefs* refs = context.refs;
        context.refs = nullptr;
        ReadFields(json, asset.get(), info, context);
        context.refs = refs;
        return asset;
    }
    context.Error(fmt::format("expected a path to an asset of type {} or an inline record, found {}",
                              info.name, DescribeJson(json)));
    return nullptr;
}

void ReadRecord(const Json& json, void* record, const TypeInfo& info, ReadContext& context)
{
    ReadFields(json, record, info, context);
}

// Goes through the codecs instead of assigning the whole record, so references inside it are
// remapped to the copied objects.
void CopyRecord(const void* from, void* to, const TypeInfo& info, CopyContext& context)
{
    for (const FieldInfo& field : info.fields)
        field.codec->Copy(field.In(from), field.In(to), context);
}

void VisitRecordRefs(void* record, const TypeInfo& info, RefVisitor& visitor)
{
    for (const FieldInfo& field : info.fields)
        if (field.codec->HasRefs())
            field.codec->VisitRefs(field.In(record), visitor);
}

bool RecordHasRefs(const TypeInfo& info)
{
    return info.HasRefs();
}

std::shared_ptr<const Template> ReadTemplate(const Json& json, const TypeInfo* rootType, ReadContext& context)
{
    if (json.is_null())
        return nullptr;
    if (!json.is_string())
    {
        context.Error(fmt::format("expected a path to a template, found {}", DescribeJson(json)));
        return nullptr;
    }
    if (!context.database)
    {
        context.Error("template paths cannot be resolved here");
        return nullptr;
    }
    const std::string path = json.get<std::string>();
    // False marks this as a reference to a template and not an expansion into another one, so a
    // template may name itself here without that being a cycle error.
    auto loaded = context.database->LoadTemplateFor(path, context, false);
    // The root component is tested only on a complete template; one that is not yet complete is
    // returned without the test.
    if (loaded && rootType && loaded->IsComplete() && !loaded->RootHas(*rootType))
    {
        context.Error(fmt::format("template \"{}\" has no {} component on its root", path, rootType->name));
        return nullptr;
    }
    return loaded;
}

// Knows the list only through the three function pointers, so one body serves every element type:
// `size` and `resize` act on the list, `at` gives the address of an element.
void ReadList(const Json& json, ReadContext& context, const FieldCodec& element, std::size_t (*size)(void*),
              void (*resize)(void*, std::size_t), void* (*at)(void*, std::size_t), void* list)
{
    if (!json.is_array())
    {
        context.Error(fmt::format("expected a list of {}, found {}", element.Expected(), DescribeJson(json)));
        return;
    }
    // An override replaces a list whole: the old elements' parked references
    // go with them, and the new elements start from their defaults.
    if (context.refs && element.HasRefs())
    {
        // This must happen before the resize: afterwards the old element addresses are dead, and
        // entries left under them could be mistaken for references of new elements placed at the
        // same address.
        ForgetRefs forget(*context.refs);
        for (std::size_t i = 0, n = size(list); i < n; ++i)
            element.VisitRefs(at(list, i), forget);
    }
    // Emptying first makes the elements new. Going straight from three elements to two would keep
    // the first two with their old fields, and keys left out of the JSON would show old values
    // instead of defaults.
    resize(list, 0);
    // The list gets its full size before any element is read, because growing it during the loop
    // could move elements whose addresses are already parked in refs.
    resize(list, json.size());
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        ReadContext::Scope scope(context, i);
        element.Read(json[i], at(list, i), context);
    }
}

std::string RecordName(const TypeInfo& info)
{
    return info.name;
}
} // namespace Codecs

std::string RefCodecBase::Expected() const
{
    return fmt::format("a reference {{\"ref\": \"path/from/root\"}} of type {}", Target().typeName);
}

void RefCodecBase::VisitRefs(void* value, RefVisitor& visitor) const
{
    visitor.Visit(value, *this);
}

// Clears the field and parks the path for later, since the object it names may not exist yet.
// Accepts "Gun/Muzzle" or {"ref": "Gun/Muzzle", "component": "Transform"}. After an error nothing
// is parked and the field stays null.
void RefCodecBase::Read(const Json& json, void* value, ReadContext& context) const
{
    Assign(value, nullptr);
    if (!context.refs)
    {
        if (!json.is_null())
            context.Error("object references are only allowed in templates and scenes");
        return;
    }
    // An earlier layer may have parked a reference for this same field. It must go even when the
    // new value is null, or the old one would come back when the parked references are settled.
    context.refs->erase(value);
    if (json.is_null())
        return;
    PendingRef pending;
    pending.codec = this;
    // Saves the place in the JSON now, because the context's pointer will have moved on by the
    // time the reference is settled.
    pending.pointer = context.Pointer();
    if (json.is_string())
    {
        pending.path = json.get<std::string>();
    }
    else if (json.is_object() && json.contains("ref") && json["ref"].is_string())
    {
        pending.path = json["ref"].get<std::string>();
        for (const auto& [key, item] : json.items())
        {
            if (key == "ref")
                continue;
            if (key == "component" && item.is_string())
            {
                pending.component = item.get<std::string>();
                continue;
            }
            ReadContext::Scope scope(context, key);
            context.Error(key == "component"
                              ? fmt::format("expected a component type name, found {}", DescribeJson(item))
                              : fmt::format("unknown key \"{}\" in a reference", key));
            return;
        }
    }
    else
    {
        context.Error(fmt::format("expected {}, found {}", Expected(), DescribeJson(json)));
        return;
    }
    (*context.refs)[value] = std::move(pending);
}

// A reference to an object that was copied along is turned to its copy; one to an object outside
// the copied tree keeps pointing at that same object.
void RefCodecBase::Copy(const void* from, void* to, CopyContext& context) const
{
    ObjectId id = Id(from);
    if (Object* copy = context.Remap(id))
    {
        Assign(to, copy);
        return;
    }
    Assign(to, Object::Resolve(id));
}

// Takes "#RRGGBB" or "#RRGGBBAA", with digits in either case. `out` is written only once the whole
// text has parsed.
bool ParseHexColor(std::string_view text, glm::vec4& out)
{
    if (text.size() != 7 && text.size() != 9)
        return false;
    if (text[0] != '#')
        return false;
    auto hex = [](char c) -> int
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // Alpha starts at 1 and stays so in the short form, whose loop runs three times. "#FF8000"
    // gives 255/255 = 1, 128/255 = about 0.502, 0 and alpha 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
    {
        int hi = hex(text[1 + i * 2]);
        int lo = hex(text[2 + i * 2]);
        if (hi < 0 || lo < 0)
            return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

glm::quat QuatFromEuler(glm::vec3 degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y, all on
    // fixed axes. The order matters: with (90, 90, 0) the vector (0, 0, 1) goes to (0, -1, 0) and
    // the yaw leaves it there, while yaw before pitch would give (1, 0, 0).
    return qy * qx * qz;
}
} // namespace Engine
