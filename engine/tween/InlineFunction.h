#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine
{
template <typename Signature, std::size_t Capacity = 56> class InlineFunction;

// A move-only callable kept inside the object itself, so storing a tween's
// callbacks in a pooled slot allocates nothing. Callables larger than
// Capacity bytes (or with a throwing move) still work but are placed on the
// heap: keep captures small (a few pointers) on hot paths. The object is one
// pointer plus Capacity bytes.
template <typename R, typename... Args, std::size_t Capacity> class InlineFunction<R(Args...), Capacity>
{
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                          std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f)
    {
        Assign(std::forward<F>(f));
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }

    R operator()(Args... args) const { return _ops->invoke(const_cast<unsigned char*>(_buffer), args...); }

    void Reset()
    {
        if (_ops && _ops->manage)
            _ops->manage(Operation::Destroy, _buffer, nullptr);
        _ops = nullptr;
    }

    // Whether callables of type F are stored without a heap allocation.
    template <typename F> static constexpr bool StoresInline()
    {
        return sizeof(F) <= Capacity && alignof(F) <= alignof(void*) &&
               std::is_nothrow_move_constructible_v<F>;
    }

private:
    enum class Operation
    {
        Destroy,
        Move, // move-construct into the destination buffer, destroy the source
    };
    struct Ops
    {
        R (*invoke)(void*, Args...);
        // Null for callables that move as bytes and need no destructor.
        void (*manage)(Operation, void* self, void* destination);
    };

    template <typename D> static R InvokeInline(void* self, Args... args)
    {
        return (*static_cast<D*>(self))(std::forward<Args>(args)...);
    }
    template <typename D> static void ManageInline(Operation op, void* self, void* destination)
    {
        D* callable = static_cast<D*>(self);
        if (op == Operation::Move)
            ::new (destination) D(std::move(*callable));
        callable->~D();
    }
    template <typename D> static R InvokeHeap(void* self, Args... args)
    {
        return (**static_cast<D**>(self))(std::forward<Args>(args)...);
    }
    template <typename D> static void ManageHeap(Operation op, void* self, void* destination)
    {
        D** callable = static_cast<D**>(self);
        if (op == Operation::Move)
            ::new (destination) D*(*callable);
        else
            delete *callable;
    }

    template <typename D> static constexpr bool MovesAsBytes()
    {
        return std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>;
    }

    template <typename F> void Assign(F&& f)
    {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>)
            if (f == nullptr)
                return;
        if constexpr (StoresInline<D>())
        {
            static constexpr Ops ops{&InvokeInline<D>, MovesAsBytes<D>() ? nullptr : &ManageInline<D>};
            ::new (static_cast<void*>(_buffer)) D(std::forward<F>(f));
            _ops = &ops;
        }
        else
        {
            static constexpr Ops ops{&InvokeHeap<D>, &ManageHeap<D>};
            ::new (static_cast<void*>(_buffer)) D*(new D(std::forward<F>(f)));
            _ops = &ops;
        }
    }

    void MoveFrom(InlineFunction& other) noexcept
    {
        if (!other._ops)
            return;
        if (other._ops->manage)
            other._ops->manage(Operation::Move, other._buffer, _buffer);
        else
            std::memcpy(_buffer, other._buffer, Capacity);
        _ops = other._ops;
        other._ops = nullptr;
    }

    const Ops* _ops = nullptr;
    alignas(void*) unsigned char _buffer[Capacity];
};
} // namespace Engine
