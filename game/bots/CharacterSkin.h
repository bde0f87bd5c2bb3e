#pragma once

namespace Engine
{
template <typename E> struct EnumBuilder;
}

namespace Skins
{
// The character skins a bot can wear; which ones a bot type allows is the bot's business.
enum class CharacterSkin
{
    Capitan = 0,
    Cameraman = 1,
    Zorbel = 2,
    Woman1 = 3,
    Woman2 = 4,
};

// Content writes the skin by name ("Woman1").
void Describe(Engine::EnumBuilder<CharacterSkin>& type);
} // namespace Skins
