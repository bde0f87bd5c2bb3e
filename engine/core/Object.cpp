/*
 * Gives each constructed object a slot in one table shared by the whole program, and turns an id
 * back into a pointer only while that object lives. Destruction empties the slot and queues its
 * index for reuse; the next constructor to take it raises the generation, so older ids stop
 * matching.
 */
#include "engine/core/Object.h"

#include <vector>

namespace Engine
{
namespace
{
struct Slot
{
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

// Slot 0 is reserved so that a zero id is always null.
struct ObjectTable
{
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

ObjectTable& Table()
{
    static ObjectTable table;
    return table;
}
} // namespace

Object::Object()
{
    auto& table = Table();
    std::uint32_t index;
    if (!table.freeSlots.empty())
    {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    // Bound only after push_back, which can move the slots.
    Slot& slot = table.slots[index];
    // Zero marks a null id, so 4294967295 wraps to 1.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    slot.object = this;
    _id = {index, slot.generation};
    ++table.live;
}

Object::~Object()
{
    auto& table = Table();
    Slot& slot = table.slots[_id.index];
    slot.object = nullptr;
    table.freeSlots.push_back(_id.index);
    --table.live;
}

Object* Object::Resolve(ObjectId id)
{
    if (id.IsNull())
        return nullptr;
    const auto& table = Table();
    if (id.index >= table.slots.size())
        return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return Table().live; }
} // namespace Engine
