#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Engine
{
class Text;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Weapons
{
class WeaponConfig;
}

namespace UI
{
class WeaponPropertyUI;

// The inventory's panel of the shown weapon: its category's title and a bar
// per property (the fire rate only for rifles).
class InventoryProperties : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<InventoryProperties>& type);

    Engine::Ref<Engine::Text> categoryText;
    std::vector<Engine::Ref<WeaponPropertyUI>> properties;

    void UpdateProperties(const Weapons::WeaponConfig& config, const std::string& title);
};
} // namespace UI
