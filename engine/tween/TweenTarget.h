#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine
{
// What a tween animates, for kill-by-target. An engine object (a Transform,
// a UI image) is held by id: the tween dies silently once that object is
// destroyed. Anything else can be named by an opaque pointer, which is only
// compared, never followed.
struct TweenTarget
{
    ObjectId object;
    const void* opaque = nullptr;

    TweenTarget() = default;
    TweenTarget(const Object* target) : object(target ? target->Id() : ObjectId{}) {}
    TweenTarget(const Object& target) : object(target.Id()) {}
    template <typename T> TweenTarget(const Ref<T>& target) : object(target.Id()) {}
    static TweenTarget Opaque(const void* pointer)
    {
        TweenTarget target;
        target.opaque = pointer;
        return target;
    }

    bool IsEmpty() const { return object.IsNull() && opaque == nullptr; }
    friend bool operator==(const TweenTarget&, const TweenTarget&) = default;
};
} // namespace Engine
