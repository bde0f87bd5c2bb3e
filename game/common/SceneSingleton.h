#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Helpers
{
// Base of the scene singletons (GameControl, MoneyHolder, ...): `Instance` is
// set to the component when it is created and never cleared, so it reads null
// once the component is destroyed with its scene. A later instance simply
// replaces an earlier one. A derived class that overrides OnCreate calls
// SceneSingleton<T>::OnCreate() first.
template <typename T> class SceneSingleton : public Engine::Component
{
public:
    inline static Engine::Ref<T> Instance;

    // Forgets the instance; for tests that build several worlds in one process.
    static void ResetInstance() { Instance.Reset(); }

    void OnCreate() override { Instance = static_cast<T*>(this); }
};
} // namespace Helpers
