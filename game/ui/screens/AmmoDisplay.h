#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/ProgressStepUI.h"

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Player
{
class PlayerShoot;
}

namespace UI
{
// The magazine on the HUD. Small magazines show one cartridge icon per round;
// larger ones a bar with an "x<count>" label. The format is picked once, from
// the magazine at initialisation.
class AmmoDisplay : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<AmmoDisplay>& type);

    // Counter format: one icon per cartridge, copied from ammoBulletUI.
    Engine::Ref<Engine::SceneObject> counterHolder;
    Engine::Ref<ProgressStepUI> ammoBulletUI;
    Engine::Ref<Engine::SceneObject> bulletsHolder;
    // Bar format.
    Engine::Ref<Engine::SceneObject> barHolder;
    Engine::Ref<Engine::Image> barFill;
    Engine::Ref<Engine::Text> barCountText;
    Engine::Ref<ProgressStepUI> barBulletUI;

    // Largest magazine still shown as icons.
    int counterFormatLimit = 5;
    // Step between cartridge icons, in canvas units, from the sample's place.
    glm::vec2 iconSpacing{0.0f, 0.0f};

    // Reads the game controller's player.
    void Initialize();
    void Initialize(Player::PlayerShoot& playerShoot);
    void Toggle(bool activate);
    void Reset();
    void UpdateAmmo(int count);

    bool CounterFormat() const { return _counterFormat; }
    const std::vector<Engine::Ref<ProgressStepUI>>& AmmoBullets() const { return _ammoBullets; }

    void OnDestroy() override;

private:
    void BuildIcons(int count, const std::string& icon);
    void SetBarCount(int count);
    int MaxAmmo() const;
    static void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active);

    Engine::Ref<Player::PlayerShoot> _playerShoot;
    std::vector<Engine::Ref<ProgressStepUI>> _ammoBullets;
    bool _counterFormat = true;
    Engine::Connection _onShoot;
    std::string _countText;
};
} // namespace UI
