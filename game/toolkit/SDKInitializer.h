#pragma once

#include "engine/scene/Component.h"

namespace Engine
{
template <typename T> struct TypeBuilder;
}

namespace Korrin::KorrinToolKit::Runtime
{
// The start-up scene's component: on its first frame it starts the toolkit
// when the device is online, then loads the main scene in every case.
class SDKInitializer : public Engine::Component
{
public:
    static constexpr const char* MainSceneName = "Main";

    static void Describe(Engine::TypeBuilder<SDKInitializer>& type);
    void Start() override;
};
} // namespace Korrin::KorrinToolKit::Runtime
