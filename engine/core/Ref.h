#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>

namespace Engine
{
// A weak handle to a scene object or component. It reads as null once its
// target has been destroyed, so "if X still exists" is `if (ref)`.
template <typename T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get())
    {
    }

    T* Get() const
    {
        Object* object = Object::Resolve(_id);
        if constexpr (std::is_same_v<T, Object>)
            return object;
        else
            return static_cast<T*>(object);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

    // Two references are equal when they read the same: any two that read
    // null (never set, reset, or their target destroyed) are equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a._id == b._id || a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    ObjectId _id;
};
} // namespace Engine
