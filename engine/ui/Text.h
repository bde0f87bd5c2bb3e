#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace Engine
{
template <typename E> struct EnumBuilder;
template <typename T> struct TypeBuilder;
enum class TextAlignment
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
void Describe(EnumBuilder<TextAlignment>& type);

// A line or block of text in the UI font, laid out inside its rectangle.
class Text final : public Graphic
{
public:
    static void Describe(TypeBuilder<Text>& type);
    std::string text;
    float fontSize = 36.0f; // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool wrap = true;
    bool bold = false;
    // Shrinks the font (down to half) so the text fits its rectangle.
    bool bestFit = false;

    Text() { raycastTarget = false; }
};
} // namespace Engine
