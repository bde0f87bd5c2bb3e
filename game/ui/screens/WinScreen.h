#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ui/framework/AnimatedScreen.h"

#include <string_view>

namespace Engine
{
class Button;
class Text;
template <typename T> struct TypeBuilder;
} // namespace Engine

namespace UI
{
class NewSkinLoad;

// The screen after a won level: the title, the money and keys held, the
// level reward and the head-shot bonus, and the reward bar. It pays the
// reward and stores the bar when it is left, by Next or, when this win fills
// the bar, by itself, and then hands the level-end sequence back to the game
// controller.
class WinScreen : public Module::Ui::AnimatedScreen
{
public:
    static void Describe(Engine::TypeBuilder<WinScreen>& type);

    Engine::Ref<Engine::Text> moneyCounter;
    Engine::Ref<Engine::Text> keysCounter;
    Engine::Ref<Engine::Text> completedLabel;
    Engine::Ref<Engine::Text> levelReward;
    Engine::Ref<Engine::Text> headShotBonus;
    Engine::Ref<NewSkinLoad> newSkinLoad;
    Engine::Ref<Engine::Button> nextLevelBtn;

    std::string_view ScreenKey() const override;
    void OnDataSet(const std::any&) override {}
    void InitializeButtons() override;
    void DeinitializeButtons() override;

    void Start() override;
    void OnDestroy() override;

    void OnNextBtnClick();
    void OnNewSkinFullComplete();

private:
    void FillWidgets();
    // Pays the reward and stores the bar; the screen is being left.
    void OnHide();
    // Leaves the screen once, whichever way comes first.
    bool Leave();
    float LevelReward() const;
    float HeadShotBonus() const;

    Engine::Connection _nextClick;
    Engine::Connection _fillComplete;
    bool _left = false;
};
} // namespace UI
