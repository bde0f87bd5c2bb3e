#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine
{
template <typename Signature, std::size_t Capacity = 48> class InlineFunction;

// A move-only callable kept inside the object itself, so storing a tween's
// callbacks in a pooled slot allocates nothing. Callables larger than
// Capacity bytes (or with a throwing move) still work but are placed on the
// heap: keep captures small (a few pointers) on hot paths.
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

    explicit operator bool() const { return _invoke != nullptr; }

    R operator()(Args... args) const
    {
        return _invoke(const_cast<void*>(Storage()), std::forward<Args>(args)...);
    }

    void Reset()
    {
        if (_manage)
            _manage(Operation::Destroy, Storage(), nullptr);
        _invoke = nullptr;
        _manage = nullptr;
    }

    // Whether callables of type F are stored without a heap allocation.
    template <typename F> static constexpr bool StoresInline()
    {
        return sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

private:
    enum class Operation
    {
        Destroy,
        Move, // move-construct into the destination buffer, destroy the source
    };
    using Invoke = R (*)(void*, Args&&...);
    using Manage = void (*)(Operation, void* self, void* destination);

    void* Storage() { return _buffer; }
    const void* Storage() const { return _buffer; }

    template <typename F> void Assign(F&& f)
    {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>)
            if (f == nullptr)
                return;
        if constexpr (StoresInline<D>())
        {
            ::new (Storage()) D(std::forward<F>(f));
            _invoke = [](void* self, Args&&... args) -> R
            { return (*static_cast<D*>(self))(std::forward<Args>(args)...); };
            _manage = [](Operation op, void* self, void* destination)
            {
                D* callable = static_cast<D*>(self);
                if (op == Operation::Move)
                    ::new (destination) D(std::move(*callable));
                callable->~D();
            };
        }
        else
        {
            ::new (Storage()) D*(new D(std::forward<F>(f)));
            _invoke = [](void* self, Args&&... args) -> R
            { return (**static_cast<D**>(self))(std::forward<Args>(args)...); };
            _manage = [](Operation op, void* self, void* destination)
            {
                D** callable = static_cast<D**>(self);
                if (op == Operation::Move)
                    ::new (destination) D*(*callable);
                else
                    delete *callable;
            };
        }
    }

    void MoveFrom(InlineFunction& other) noexcept
    {
        if (!other._invoke)
            return;
        if (other._manage)
            other._manage(Operation::Move, other.Storage(), Storage());
        _invoke = other._invoke;
        _manage = other._manage;
        other._invoke = nullptr;
        other._manage = nullptr;
    }

    Invoke _invoke = nullptr;
    Manage _manage = nullptr;
    alignas(std::max_align_t) unsigned char _buffer[Capacity];
};
} // namespace Engine
