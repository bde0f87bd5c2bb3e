/*
 * Shows the rounds left in the player's weapon, either as a row of icons or as a bar with a
 * number. Initialize picks the format, prepares its widgets and subscribes to the weapon's shots,
 * which then reach UpdateAmmo; Reset shows a full magazine again. Both holders stay hidden until
 * Toggle shows the one in use. The other methods branch on the format flag, so Initialize has to
 * run first.
 */
#include "game/ui/screens/AmmoDisplay.h"

#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/PlayerShoot.h"
#include "game/progression/GameControl.h"

#include <charconv>

namespace UI
{
void AmmoDisplay::Describe(Engine::TypeBuilder<AmmoDisplay>& type)
{
    type.Name("AmmoDisplay")
        .Field("counterHolder", &AmmoDisplay::counterHolder)
        .Field("ammoBulletUI", &AmmoDisplay::ammoBulletUI)
        .Field("bulletsHolder", &AmmoDisplay::bulletsHolder)
        .Field("barHolder", &AmmoDisplay::barHolder)
        .Field("barFill", &AmmoDisplay::barFill)
        .Field("barCountText", &AmmoDisplay::barCountText)
        .Field("barBulletUI", &AmmoDisplay::barBulletUI)
        .Field("counterFormatLimit", &AmmoDisplay::counterFormatLimit)
        .Field("iconSpacing", &AmmoDisplay::iconSpacing);
}

// If the controller, its player or the weapon is missing, nothing is set up and the display stays
// as it was.
void AmmoDisplay::Initialize()
{
    Controls::GameControl* game = Controls::GameControl::Instance.Get();
    Player::PlayerBase* player = game ? game->player.Get() : nullptr;
    Player::PlayerShoot* shoot = player ? player->Shoot() : nullptr;
    if (shoot)
        Initialize(*shoot);
}

void AmmoDisplay::Initialize(Player::PlayerShoot& playerShoot)
{
    // Dropping the old subscription first keeps a repeated call from leaving the display tied to
    // an earlier weapon.
    _onShoot.Disconnect();
    // Set before anything is built, because MaxAmmo() reads the magazine size through this
    // reference.
    _playerShoot = &playerShoot;
    _counterFormat = counterFormatLimit >= playerShoot.Ammo();
    SetActive(counterHolder, false);
    SetActive(barHolder, false);
    const std::string icon = playerShoot.BulletIcon();
    if (_counterFormat)
        BuildIcons(MaxAmmo(), icon);
    else
    {
        if (ProgressStepUI* bullet = barBulletUI.Get())
            bullet->SetupIcon(icon, false);
        Reset();
    }
    _onShoot = playerShoot.OnShoot.Subscribe([this](int count) { UpdateAmmo(count); });
}

void AmmoDisplay::BuildIcons(int count, const std::string& icon)
{
    for (const Engine::Ref<ProgressStepUI>& old : _ammoBullets)
        if (ProgressStepUI* step = old.Get())
            GetEngine().Scenes().Destroy(step->GetSceneObject());
    // Cleared before the checks below, so a missing sample or holder leaves an empty list and not
    // references to destroyed icons.
    _ammoBullets.clear();
    const ProgressStepUI* source = ammoBulletUI.Get();
    Engine::SceneObject* holder = bulletsHolder.Get();
    if (!source || !holder)
    {
        Engine::Log::Warning("AmmoDisplay: the cartridge icon or its holder is not set");
        return;
    }
    // A negative count would turn into a huge size in the cast, hence the clamp to 0.
    _ammoBullets.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
    {
        ProgressStepUI* step = Engine::Instantiate(*source, &holder->GetTransform());
        if (!step)
            continue;
        // The source icon is a hidden sample in the template.
        step->GetSceneObject().SetActive(true);
        step->SetupIcon(icon, false);
        // Offsets grow from the sample's own place: with a spacing of {10, 0}, icon 0 stays there
        // and icon 2 lands 20 units to the right.
        if (Engine::RectTransform* rect = step->GetSceneObject().GetComponent<Engine::RectTransform>())
            rect->anchoredPosition += iconSpacing * static_cast<float>(i);
        _ammoBullets.emplace_back(step);
    }
}

void AmmoDisplay::Toggle(bool activate)
{
    SetActive(_counterFormat ? counterHolder : barHolder, activate);
}

void AmmoDisplay::UpdateAmmo(int count)
{
    if (_counterFormat)
    {
        // Icons go out from the end of the list: with 3 rounds left of 5, icons 0 to 2 are on, 3
        // and 4 off.
        for (std::size_t i = 0; i < _ammoBullets.size(); ++i)
            if (ProgressStepUI* step = _ammoBullets[i].Get())
                step->Activate(static_cast<int>(i) < count);
        return;
    }
    const int max = MaxAmmo();
    // 12 rounds of 30 fill the bar to 0.4; without a weapon max is 0, and the check avoids
    // dividing by it.
    if (Engine::Image* fill = barFill.Get())
        fill->SetFillAmount(max > 0 ? static_cast<float>(count) / static_cast<float>(max) : 0.0f);
    SetBarCount(count);
}

void AmmoDisplay::Reset()
{
    if (_counterFormat)
    {
        for (const Engine::Ref<ProgressStepUI>& ref : _ammoBullets)
            if (ProgressStepUI* step = ref.Get())
                step->Activate(true);
        return;
    }
    if (Engine::Image* fill = barFill.Get())
        fill->SetFillAmount(1.0f);
    SetBarCount(MaxAmmo());
}

void AmmoDisplay::SetBarCount(int count)
{
    Engine::Text* text = barCountText.Get();
    if (!text)
        return;
    char digits[16];
    // to_chars writes no terminating zero, so the text is appended up to the returned end pointer.
    const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
    // Built in place, so a shot allocates nothing once the text has its capacity.
    text->text.assign(1, 'x');
    text->text.append(digits, end);
}

int AmmoDisplay::MaxAmmo() const
{
    const Player::PlayerShoot* shoot = _playerShoot.Get();
    return shoot ? shoot->MaxAmmo() : 0;
}

void AmmoDisplay::SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active)
{
    if (Engine::SceneObject* target = object.Get())
        target->SetActive(active);
}

void AmmoDisplay::OnDestroy()
{
    // The handler captures this, so it must not outlive the component.
    _onShoot.Disconnect();
}
} // namespace UI
