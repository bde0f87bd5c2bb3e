#pragma once

namespace Module::Ui::AnimationKeys
{
// Trigger names every screen animator offers.
struct Screen
{
    static constexpr const char* Show = "Show";
    static constexpr const char* Hide = "Hide";
};
} // namespace Module::Ui::AnimationKeys
