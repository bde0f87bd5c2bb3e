#pragma once

#include "engine/ui/Sprite.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{
// Every UI picture, drawn from simple shapes when the game starts: solid and
// rounded panels, circles and rings, and the game's icons (bullet, key,
// skull, coin, heart, star, lock, the three weapon silhouettes, arrows,
// pause, close, a check mark, the scope reticle). Content names them. Each
// weapon silhouette also comes cut into pieces ("sniper_part_0" ...), the
// parts won in the chest room: laid over each other they fill the outline
// exactly.
class SpriteLibrary
{
public:
    static constexpr int WeaponPieces = 4;

    SpriteLibrary();

    // The sprite of that name, or nullptr.
    const Sprite* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<Sprite>>& All() const { return _sprites; }
    static const std::vector<std::string_view>& Names();

private:
    std::vector<std::unique_ptr<Sprite>> _sprites;
};
} // namespace Engine
