#pragma once

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Helpers
{
// Base of the keyed object pools (projectiles, effects, damage labels):
// per key, a first-in-first-out queue of idle instances. The pool neither
// activates, resets, deactivates nor destroys anything; callers get an
// instance, create and initialise one when there is none, or reset the one
// they got, and hand it back when done.
//
// Queues are rings that only grow, so once they have seen their peak a
// steady game pools without allocating. An instance destroyed while it sat in
// the pool is skipped when its turn comes.
template <typename T> class PoolSystem : public Engine::Component
{
public:
    // The instance returned longest ago under `key`, or nullptr when the key
    // is unknown or its queue is empty.
    T* GetIntanceFromPool(std::string_view key)
    {
        auto it = _pools.find(key);
        if (it == _pools.end())
            return nullptr;
        return it->second.Pop();
    }

    // A copy of the template at the scene root, with the template's own world
    // position and rotation; not entered in the pool.
    T* CreateInstance(const T& source)
    {
        T* copy = InstantiateCopy(source);
        if (!copy)
        {
            Engine::Log::Error("PoolSystem: could not copy '{}'", source.GetSceneObject().GetName());
            return nullptr;
        }
        const Engine::Transform& from = source.GetTransform();
        copy->GetTransform().SetPositionAndRotation(from.GetPosition(), from.GetRotation());
        return copy;
    }

    // A new instance of a content template at the scene root, where the
    // template places its root; not entered in the pool.
    T* CreateInstance(const Engine::TemplateRef<T>& source)
    {
        if (!source)
        {
            Engine::Log::Error("PoolSystem '{}': no template to create an instance from",
                               GetSceneObject().GetName());
            return nullptr;
        }
        T* instance = Engine::Instantiate(GetEngine(), source, nullptr);
        if (!instance)
            Engine::Log::Error("PoolSystem: template '{}' has no pooled component on its root",
                               source.asset->Path());
        return instance;
    }

    // Appends the instance to the key's queue (made on first use). Duplicates
    // are not checked: the caller returns each instance once.
    void ReturnInstanceToPool(std::string_view key, T* instance)
    {
        if (!instance)
        {
            Engine::Log::Warning("PoolSystem: nothing to return under '{}'", key);
            return;
        }
        QueueFor(key).Push(instance);
    }

    // Makes room for `capacity` idle instances under `key` ahead of play.
    void Reserve(std::string_view key, std::size_t capacity) { QueueFor(key).Reserve(capacity); }

    // Idle instances under `key`, destroyed ones included until their turn.
    std::size_t PooledCount(std::string_view key) const
    {
        auto it = _pools.find(key);
        return it == _pools.end() ? 0 : it->second.Count();
    }

protected:
    // Copies a live template with everything below it (at the scene root).
    virtual T* InstantiateCopy(const T& source);

private:
    // A ring buffer: pushing and popping move two indices, nothing else.
    class Queue
    {
    public:
        void Push(T* instance)
        {
            if (_count == _items.size())
                Grow(_items.empty() ? 8 : _items.size() * 2);
            _items[(_head + _count) % _items.size()] = instance;
            ++_count;
        }
        T* Pop()
        {
            while (_count > 0)
            {
                Engine::Ref<T> item = _items[_head];
                _items[_head].Reset();
                _head = (_head + 1) % _items.size();
                --_count;
                if (T* live = item.Get())
                    return live;
            }
            return nullptr;
        }
        void Reserve(std::size_t capacity)
        {
            if (capacity > _items.size())
                Grow(capacity);
        }
        std::size_t Count() const { return _count; }

    private:
        void Grow(std::size_t capacity)
        {
            std::vector<Engine::Ref<T>> items(capacity);
            for (std::size_t i = 0; i < _count; ++i)
                items[i] = _items[(_head + i) % _items.size()];
            _items = std::move(items);
            _head = 0;
        }

        std::vector<Engine::Ref<T>> _items;
        std::size_t _head = 0;
        std::size_t _count = 0;
    };

    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    Queue& QueueFor(std::string_view key)
    {
        auto it = _pools.find(key);
        if (it == _pools.end())
            it = _pools.emplace(std::string(key), Queue{}).first;
        return it->second;
    }

    std::unordered_map<std::string, Queue, KeyHash, std::equal_to<>> _pools;
};
} // namespace Helpers

template <typename T> T* Helpers::PoolSystem<T>::InstantiateCopy(const T& source)
{
    return Engine::Instantiate(source, nullptr);
}
