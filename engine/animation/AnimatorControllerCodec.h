#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/content/FieldCodec.h"

#include <memory>
#include <string>

namespace Engine
{
// How content names an animator's controller: the path of a controller file
// under content/ ("animators/Chest.json"), or null for none. Each file is
// read once and shared by every animator that plays it. A broken controller
// makes the template that uses it fail, with the controller's own errors.
class AnimatorControllerCodec final : public FieldCodec
{
public:
    std::string Expected() const override { return "the path of an animator controller"; }
    void Read(const Json& json, void* value, ReadContext& context) const override;
    void Copy(const void* from, void* to, CopyContext& context) const override;
};

template <> struct FieldTraits<std::shared_ptr<const AnimatorController>>
{
    static const FieldCodec& Codec();
};
} // namespace Engine
