/*
 * Shows a property's value and fill ratio, either at once or by tweening both over
 * AnimationDuration. The number on display is tracked in _shownValue, so a new animation can start
 * from what the player currently sees.
 */
#include "game/ui/menus/WeaponPropertyUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/FloatToUiExtension.h"

#include <charconv>

namespace UI
{
void WeaponPropertyUI::Describe(Engine::TypeBuilder<WeaponPropertyUI>& type)
{
    type.Name("WeaponPropertyUI")
        .Field("property", &WeaponPropertyUI::property)
        .Field("valueText", &WeaponPropertyUI::valueText)
        .Field("progressFill", &WeaponPropertyUI::progressFill);
}

void WeaponPropertyUI::OnDestroy()
{
    // The tween's callbacks capture this, so it must not outlive the component.
    _valueTween.Kill();
}

float WeaponPropertyUI::ShownValue() const
{
    if (_hasShownValue)
        return _shownValue;
    const Engine::Text* text = valueText.Get();
    float parsed = 0.0f;
    // Parsing stops at the first character that is not part of the number, so "12.5K" gives 12.5.
    // Text that does not start with a number leaves parsed at 0.
    if (text)
        std::from_chars(text->text.data(), text->text.data() + text->text.size(), parsed);
    return parsed;
}

void WeaponPropertyUI::UpdateProperty(float value, float ratio, bool animate)
{
    Engine::TweenManager& tweens = GetEngine().Tweens();
    if (Engine::Image* fill = progressFill.Get())
    {
        if (animate)
            tweens.Fill(*fill, ratio, AnimationDuration).SetClock(Engine::TweenClock::Real);
        else
            fill->SetFillAmount(ratio);
    }
    Engine::Text* text = valueText.Get();
    if (!text)
        return;
    // Stopped for both branches: a tween still running would overwrite the value written below.
    _valueTween.Kill();
    if (!animate)
    {
        text->text = Engine::NumberText::Default(value);
        _shownValue = value;
        _hasShownValue = true;
        return;
    }
    // If a run from 10 to 20 is cut off at 12 by a new value of 30, the next one goes from 12 to
    // 30 without a jump.
    const float from = ShownValue();
    _shownValue = from;
    _hasShownValue = true;
    _valueTween = tweens
                      .To(
                          this, [this] { return _shownValue; },
                          [this](float v)
                          {
                              _shownValue = v;
                              if (Engine::Text* shown = valueText.Get())
                                  shown->text = Module::Utils::FloatToUiExtension::ToUiFormat(v);
                          },
                          value, AnimationDuration)
                      .SetClock(Engine::TweenClock::Real);
}
} // namespace UI
