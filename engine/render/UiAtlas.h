#pragma once

#include "engine/core/Rect.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class SpriteLibrary;
struct Sprite;

// One glyph of the UI font: where it sits in the atlas and how to place it,
// in pixels of the baked size.
struct Glyph
{
    Rect uv;              // in atlas texture coordinates (0..1)
    float x0, y0, x1, y1; // quad relative to the pen on the baseline, y up
    float advance;
};

// One texture holding every UI sprite and the regular and bold faces of the
// UI font (DejaVu Sans), so that a whole canvas draws in one call.
class UiAtlas
{
public:
    // Room for the font faces, the icons and the weapon pieces of the chest room.
    static constexpr int Size = 2048;
    static constexpr float FontPixels = 48.0f;
    static constexpr char FirstChar = 32;
    static constexpr int CharCount = 95;

    // Packs the library's sprites and bakes the font. Logs and leaves text
    // empty when the font file cannot be read.
    UiAtlas(const SpriteLibrary& sprites,
            const std::string& fontDirectory = "/usr/share/fonts/truetype/dejavu");

    const std::vector<std::uint8_t>& Pixels() const { return _rgba; }
    // UV rectangle of a sprite; the "solid" sprite's when the name is unknown.
    Rect SpriteUv(std::string_view name) const;
    const Sprite* FindSprite(std::string_view name) const;
    // The glyph of a character, or nullptr for one the font range lacks.
    const Glyph* GetGlyph(char c, bool bold) const;
    bool HasFont() const { return _hasFont; }
    // Scaled line metrics of the baked font.
    float Ascent() const { return _ascent; }
    float LineHeight() const { return _lineHeight; }
    // Width in baked pixels of a run of text.
    float MeasureWidth(std::string_view text, bool bold) const;

private:
    bool BakeFont(const std::string& file, int originX, std::array<Glyph, CharCount>& glyphs);

    const SpriteLibrary& _library;
    std::vector<std::uint8_t> _rgba;
    std::vector<std::pair<const Sprite*, Rect>> _spriteUvs;
    std::array<Glyph, CharCount> _regular{};
    std::array<Glyph, CharCount> _bold{};
    bool _hasFont = false;
    float _ascent = 0.0f;
    float _lineHeight = FontPixels;
};
} // namespace Engine
