/*
 * Composes one 1024 x 1024 RGBA image in memory and answers lookups into it. The constructor packs
 * sprites into the upper half, then bakes the two font faces side by side into the lower half.
 * Font rows are stored bottom-up, so a larger v is higher on a glyph. The library is kept by
 * reference and its sprites by pointer, so it must outlive the atlas.
 */
#include "engine/render/UiAtlas.h"

#include "engine/core/Log.h"
#include "engine/ui/SpriteLibrary.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <algorithm>
#include <fstream>
#include <iterator>
#include <stb/stb_truetype.h>

namespace Engine
{
namespace
{
constexpr int FontRegion = 512; // each face gets a 512 x 512 square at the bottom
} // namespace

UiAtlas::UiAtlas(const SpriteLibrary& sprites, const std::string& fontDirectory) : _library(sprites)
{
    _rgba.assign(static_cast<std::size_t>(Size) * Size * 4, 0);

    // Sprites on shelves in the top half, tallest first so shelves stay full.
    std::vector<const Sprite*> order;
    for (const auto& sprite : sprites.All())
        order.push_back(sprite.get());
    // A stable sort keeps sprites of equal height in library order, so the same library gives the
    // same layout.
    std::stable_sort(order.begin(), order.end(),
                     [](const Sprite* a, const Sprite* b) { return a->height > b->height; });
    int x = 0, y = FontRegion, shelf = 0;
    for (const Sprite* sprite : order)
    {
        // The two extra pixels leave one free on each side, which is why the copy below starts at
        // x + 1 and y + 1.
        const int w = sprite->width + 2, h = sprite->height + 2; // a pixel of padding
        if (x + w > Size)
        {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // A skipped sprite gets no UV entry, so SpriteUv falls back to "solid" for it. The loop
        // goes on because a smaller sprite may still fit.
        if (y + h > Size)
        {
            Log::Error("ui atlas: no room for sprite '{}'", sprite->name);
            continue;
        }
        for (int row = 0; row < sprite->height; ++row)
            for (int col = 0; col < sprite->width; ++col)
            {
                const std::size_t from = (static_cast<std::size_t>(row) * sprite->width + col) * 4;
                const std::size_t to = (static_cast<std::size_t>(y + 1 + row) * Size + (x + 1 + col)) * 4;
                for (int k = 0; k < 4; ++k)
                    _rgba[to + k] = sprite->rgba[from + k];
            }
        // For a sprite 32 pixels wide at x = 0, u runs from 1.5 / 1024 to 32.5 / 1024, the centres
        // of its first and last columns.
        const float s = static_cast<float>(Size);
        // Half a texel in from the edge so bilinear filtering never bleeds.
        Rect uv =
            Rect::FromMinMax({(static_cast<float>(x + 1) + 0.5f) / s, (static_cast<float>(y + 1) + 0.5f) / s},
                             {(static_cast<float>(x + 1 + sprite->width) - 0.5f) / s,
                              (static_cast<float>(y + 1 + sprite->height) - 0.5f) / s});
        _spriteUvs.emplace_back(sprite, uv);
        x += w;
        shelf = std::max(shelf, h);
    }

    const bool regular = BakeFont(fontDirectory + "/DejaVuSans.ttf", 0, _regular);
    const bool bold = BakeFont(fontDirectory + "/DejaVuSans-Bold.ttf", FontRegion, _bold);
    // Bold text borrows the regular glyphs if its own face failed. The regular face alone decides
    // whether there is text at all.
    if (regular && !bold)
        _bold = _regular;
    _hasFont = regular;
}

// Packs the glyphs into a temporary square, then copies it to column originX of the atlas and
// fills the glyph table. Every failure returns before the atlas, the metrics or the table are
// touched.
bool UiAtlas::BakeFont(const std::string& file, int originX, std::array<Glyph, CharCount>& glyphs)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        Log::Error("ui atlas: cannot read the font '{}'; texts will not show", file);
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), 0))
    {
        Log::Error("ui atlas: '{}' is not a font stb_truetype can read", file);
        return false;
    }
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(FontRegion) * FontRegion, 0);
    stbtt_pack_context pack;
    std::array<stbtt_packedchar, CharCount> chars{};
    // The padding of 1 keeps neighbouring glyphs apart, so filtering at an edge does not pick up
    // the next one.
    if (!stbtt_PackBegin(&pack, bitmap.data(), FontRegion, FontRegion, 0, 1, nullptr))
        return false;
    stbtt_PackSetOversampling(&pack, 1, 1);
    const int packed =
        stbtt_PackFontRange(&pack, ttf.data(), 0, FontPixels, FirstChar, CharCount, chars.data());
    stbtt_PackEnd(&pack);
    if (!packed)
    {
        Log::Error("ui atlas: the glyphs of '{}' do not fit", file);
        return false;
    }

    const float scale = stbtt_ScaleForPixelHeight(&info, FontPixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    _ascent = static_cast<float>(ascent) * scale;
    // The descent is negative below the baseline, so subtracting it adds to the height. Both faces
    // write these metrics, and the last one baked successfully sets them.
    _lineHeight = static_cast<float>(ascent - descent + gap) * scale;

    // The packer writes rows top-down; the atlas keeps rows bottom-up.
    for (int row = 0; row < FontRegion; ++row)
        for (int col = 0; col < FontRegion; ++col)
        {
            const unsigned char a = bitmap[static_cast<std::size_t>(row) * FontRegion + col];
            const std::size_t to =
                (static_cast<std::size_t>(FontRegion - 1 - row) * Size + originX + col) * 4;
            // White with the coverage in alpha, so multiplying by a vertex colour gives text of
            // exactly that colour.
            _rgba[to + 0] = _rgba[to + 1] = _rgba[to + 2] = 255;
            _rgba[to + 3] = a;
        }
    const float s = static_cast<float>(Size);
    for (int i = 0; i < CharCount; ++i)
    {
        const stbtt_packedchar& c = chars[static_cast<std::size_t>(i)];
        Glyph& g = glyphs[static_cast<std::size_t>(i)];
        // Flipping the rows swaps the vertical edges: a glyph between bitmap rows 10 and 40 ends
        // up between atlas rows 472 and 502.
        g.uv = Rect::FromMinMax(
            {(static_cast<float>(originX + c.x0)) / s, static_cast<float>(FontRegion - c.y1) / s},
            {(static_cast<float>(originX + c.x1)) / s, static_cast<float>(FontRegion - c.y0) / s});
        g.x0 = c.xoff;
        g.x1 = c.xoff2;
        // stb_truetype measures offsets downwards from the baseline. Negating and swapping them
        // gives y up: yoff -30 and yoff2 5 become y0 -5 and y1 30.
        g.y0 = -c.yoff2;
        g.y1 = -c.yoff;
        g.advance = c.xadvance;
    }
    return true;
}

Rect UiAtlas::SpriteUv(std::string_view name) const
{
    for (const auto& [sprite, uv] : _spriteUvs)
        if (sprite->name == name)
            return uv;
    for (const auto& [sprite, uv] : _spriteUvs)
        if (sprite->name == "solid")
            return uv;
    // Reached when "solid" was not packed either; the caller then gets a default Rect.
    return {};
}

const Sprite* UiAtlas::FindSprite(std::string_view name) const
{
    return _library.Find(name);
}

const Glyph* UiAtlas::GetGlyph(char c, bool bold) const
{
    // The cast stops bytes above 127 from turning negative where char is signed. Codes 32 to 126
    // map to 0 to 94; each byte of a multi-byte UTF-8 character falls outside and yields nullptr.
    const int index = static_cast<unsigned char>(c) - FirstChar;
    if (!_hasFont || index < 0 || index >= CharCount)
        return nullptr;
    return &(bold ? _bold : _regular)[static_cast<std::size_t>(index)];
}

// Sums the advances without kerning; characters that have no glyph add no width.
float UiAtlas::MeasureWidth(std::string_view text, bool bold) const
{
    float w = 0.0f;
    for (char c : text)
        if (const Glyph* g = GetGlyph(c, bold))
            w += g->advance;
    return w;
}
} // namespace Engine
