#pragma once

#include "engine/content/TypeRegistry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Engine
{
// Writes one value into a save document. The document format stays inside
// the storage sources so that headers describing saved types stay light. A
// value that cannot be stored (a float that is not finite) records why.
class SaveWriter
{
public:
    SaveWriter(void* node, std::string path, std::string* error)
        : _node(node), _path(std::move(path)), _error(error)
    {
    }

    void Write(bool value);
    void Write(int value);
    void Write(float value);
    void Write(std::string_view value);
    // Turns the node into an empty list / object and hands out its parts.
    void BeginList();
    SaveWriter AppendElement();
    SaveWriter Field(std::string_view name);
    // Records why the value cannot be stored; the store then refuses it.
    void Fail(std::string_view reason);

private:
    void* _node;
    std::string _path;
    std::string* _error;
};

// Reads one value out of a save document. A failed read records what was
// wrong (with the field path) for the warning the store logs.
class SaveReader
{
public:
    SaveReader(const void* node, std::string path, std::string* error)
        : _node(node), _path(std::move(path)), _error(error)
    {
    }

    bool Read(bool& value) const;
    bool Read(int& value) const;
    bool Read(float& value) const;
    bool Read(std::string& value) const;

    bool IsList() const;
    bool IsObject() const;
    std::size_t Size() const;
    SaveReader Element(std::size_t index) const;
    bool HasField(std::string_view name) const;
    SaveReader Field(std::string_view name) const;

    // Records the reason and returns false.
    bool Fail(std::string_view expected) const;

private:
    const void* _node;
    std::string _path;
    std::string* _error;
};

// One named field of a saved record.
template <typename C, typename M> struct SaveField
{
    std::string_view name;
    M C::*member;
};

// A record saved field by field, by name. The type lists its fields once:
//
//   static constexpr std::string_view SaveTypeName = "WeaponSaveData";
//   static constexpr auto SaveFields()
//   {
//       return std::make_tuple(Engine::SaveField<WeaponSaveData, bool>{"Unlocked",
//       &WeaponSaveData::Unlocked}, ...);
//   }
template <typename T>
concept SaveRecord = std::is_class_v<T> && requires
{
    T::SaveTypeName;
    T::SaveFields();
};

template <typename T> struct SaveCodec;

// The value types the save store accepts.
template <typename T>
concept Saveable = requires(const T& value, T& out, SaveWriter& writer, const SaveReader& reader)
{
    {
        SaveCodec<T>::TypeName()
        } -> std::convertible_to<std::string>;
    SaveCodec<T>::Write(writer, value);
    {
        SaveCodec<T>::Read(reader, out)
        } -> std::same_as<bool>;
};

template <typename T>
requires std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
    std::is_same_v<T, std::string>
struct SaveCodec<T>
{
    static std::string TypeName()
    {
        if constexpr (std::is_same_v<T, bool>)
            return "bool";
        else if constexpr (std::is_same_v<T, int>)
            return "int";
        else if constexpr (std::is_same_v<T, float>)
            return "float";
        else
            return "string";
    }
    static void Write(SaveWriter& writer, const T& value) { writer.Write(value); }
    static bool Read(const SaveReader& reader, T& value) { return reader.Read(value); }
};

// Enumerations are stored by the names their Describe gives them, the same
// table content is read with, so a value can be reordered without breaking
// saves.
template <typename E>
concept DescribedEnum = std::is_enum_v<E> && requires(EnumBuilder<E>& builder)
{
    Describe(builder);
};

template <DescribedEnum E> struct SaveCodec<E>
{
    static std::string TypeName() { return EnumInfoOf<E>().name; }
    static void Write(SaveWriter& writer, const E& value)
    {
        const std::string* name = EnumInfoOf<E>().NameOf(static_cast<long long>(value));
        if (!name)
        {
            writer.Fail(std::to_string(static_cast<long long>(value)) + " is not a " + TypeName() + " value");
            return;
        }
        writer.Write(*name);
    }
    static bool Read(const SaveReader& reader, E& value)
    {
        std::string name;
        if (!reader.Read(name))
            return false;
        for (const auto& [known, number] : EnumInfoOf<E>().values)
            if (known == name)
            {
                value = static_cast<E>(number);
                return true;
            }
        return reader.Fail("one of the " + TypeName() + " names (" + EnumInfoOf<E>().NameList() + ")");
    }
};

template <Saveable T> struct SaveCodec<std::vector<T>>
{
    static std::string TypeName() { return "list<" + SaveCodec<T>::TypeName() + ">"; }
    static void Write(SaveWriter& writer, const std::vector<T>& values)
    {
        writer.BeginList();
        for (const T& value : values)
        {
            SaveWriter element = writer.AppendElement();
            SaveCodec<T>::Write(element, value);
        }
    }
    static bool Read(const SaveReader& reader, std::vector<T>& values)
    {
        if (!reader.IsList())
            return reader.Fail("a list");
        std::vector<T> read(reader.Size());
        for (std::size_t i = 0; i < read.size(); ++i)
            if (!SaveCodec<T>::Read(reader.Element(i), read[i]))
                return false;
        values = std::move(read);
        return true;
    }
};

// A field missing from a stored record keeps the value the caller's default
// gave it, so a record saved before a field existed still loads.
template <SaveRecord T> struct SaveCodec<T>
{
    static std::string TypeName() { return std::string(T::SaveTypeName); }
    static void Write(SaveWriter& writer, const T& record)
    {
        std::apply([&](const auto&... field)
                   { (WriteField(writer.Field(field.name), record.*(field.member)), ...); },
                   T::SaveFields());
    }
    static bool Read(const SaveReader& reader, T& record)
    {
        if (!reader.IsObject())
            return reader.Fail("a " + TypeName() + " record");
        return std::apply([&](const auto&... field)
                          { return (ReadField(reader, field.name, record.*(field.member)) && ...); },
                          T::SaveFields());
    }

private:
    template <typename M> static void WriteField(SaveWriter writer, const M& value)
    {
        static_assert(Saveable<M>, "a saved record field must be a saveable type");
        SaveCodec<M>::Write(writer, value);
    }
    template <typename M> static bool ReadField(const SaveReader& reader, std::string_view name, M& value)
    {
        if (!reader.HasField(name))
            return true;
        return SaveCodec<M>::Read(reader.Field(name), value);
    }
};
} // namespace Engine
