#pragma once

#include "engine/content/FieldCodec.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/ui/framework/AnimatedScreen.h"

#include <string_view>
#include <vector>

namespace Engine
{
class Button;
class Camera;
class Image;
class SceneObject;
class Text;
class UiParticleEmitter;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace Gameplay
{
class ChestRoom;
}

namespace UI
{
class ChestRewardUI;
class ProgressStepUI;

// The screen over the chest room: the player's money, the keys left, the
// weapon's parts found, a "+amount" and a coin burst per money reward (the
// money is credited two seconds later), a button that buys a fresh set of
// keys with a rewarded advertisement, and the close button that moves the
// game on to the next level.
class ChestScreen : public Module::Ui::AnimatedScreen
{
public:
    static void Describe(Engine::TypeBuilder<ChestScreen>& type);

    static constexpr const char* RewardPlacement = "Reward";
    // Seconds from a money reward to its credit.
    static constexpr float CreditDelay = 2.0f;

    Engine::Ref<Engine::Text> moneyCounter;
    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::SceneObject> completedLabel;
    Engine::Ref<Engine::Button> getKeysBtn;
    Engine::Ref<Engine::SceneObject> keysHolder;
    std::vector<Engine::Ref<ProgressStepUI>> keys;
    Engine::Ref<Engine::UiParticleEmitter> coinsAttractor;
    Engine::TemplateRef<ChestRewardUI> chestRewardPrefab;
    Engine::Ref<Engine::SceneObject> partsFillHolder;
    Engine::Ref<Engine::Image> partsFill;
    Engine::Ref<Engine::Text> partsCounter;

    std::string_view ScreenKey() const override;
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override;

    void Start() override;
    void OnDestroy() override;

    void OnCloseBtnClick();
    void OnGetKeysBtnClick();
    // Money shown over a chest that is not in the money holder yet.
    float PendingMoney() const;

private:
    void ShowMoney(float money);
    void ShowParts(float count, float total);
    void OnChestOpen();
    void OnMoneyReward(float amount, Engine::SceneObject* chest);
    void OnWeaponComplete();
    void GetNewKeys();
    void ShowLeaveButtons();
    void Unsubscribe();

    struct Credit
    {
        float amount = 0.0f;
        Engine::Tween call;
    };

    Engine::Ref<Gameplay::ChestRoom> _chestRoom;
    Engine::Ref<Engine::Camera> _camera;
    std::vector<Credit> _credits;
    Engine::Connection _closeClick;
    Engine::Connection _getKeysClick;
    bool _subscribed = false;
    bool _passed = false;
};
} // namespace UI
