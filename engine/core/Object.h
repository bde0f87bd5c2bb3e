#pragma once

#include <cstdint>

namespace Engine
{
// Identity of an engine object: a slot in the object table plus the slot's
// generation when the object took it. A stale id (its object destroyed, the
// slot perhaps reused) resolves to nothing.
struct ObjectId
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 never names a live object

    bool IsNull() const { return generation == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// Base of everything a Ref can point at: scene objects and components.
// Objects enter the table when constructed and leave it when destroyed.
class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }

    // The live object with this id, or nullptr.
    static Object* Resolve(ObjectId id);
    // Number of live objects (for leak checks in tests).
    static std::size_t LiveCount();

private:
    ObjectId _id;
};
} // namespace Engine
