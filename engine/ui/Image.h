#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace Engine
{
template <typename E> struct EnumBuilder;
template <typename T> struct TypeBuilder;
enum class ImageType
{
    Simple,
    Sliced,
    Filled,
};
void Describe(EnumBuilder<ImageType>& type);

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial360,
};
void Describe(EnumBuilder<FillMethod>& type);

// A picture (a named sprite, or a plain colour when none is named), drawn
// whole or partly filled. The fill amount always stays in [0, 1].
class Image final : public Graphic
{
public:
    static void Describe(TypeBuilder<Image>& type);
    std::string sprite; // name in the sprite library; empty draws a solid rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0: from the left / bottom / top for radial; 1: from the right / top.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float GetFillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1.0f;
};
} // namespace Engine
