#include "game/toolkit/SDKInitializer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/toolkit/KorrinToolKit.h"
#include "game/toolkit/analytics/ImpressionHandler.h"
#include "sdk/Reachability.h"

namespace Korrin::KorrinToolKit::Runtime
{
void SDKInitializer::Describe(Engine::TypeBuilder<SDKInitializer>& type)
{
    type.Name("SDKInitializer");
}

void SDKInitializer::Start()
{
    if (Sdk::Reachability::IsReachable())
    {
        Engine::Log::Info("[SDKInitializer] Initilize");
        KorrinToolKit::Instance().Initilize(nullptr);
        ImpressionHandler::Init();
    }
    else
    {
        // Offline at launch: no ads, analytics or prompts until the next
        // launch. Playing offline is normal, so this is news, not a fault.
        Engine::Log::Info("[SDKInitializer] No Internet Connection");
    }
    GetEngine().Scenes().LoadSceneAsync(MainSceneName);
}
} // namespace Korrin::KorrinToolKit::Runtime
