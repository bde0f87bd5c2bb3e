/*
 * Puts process-wide SDK and toolkit state back to a known start and can bring the toolkit up with
 * a full set of keys. The toolkit reset includes the SDK reset; starting the toolkit resets
 * nothing, so callers reset first if they need a fresh one.
 */
#include "tests/support/ToolkitReset.h"

#include "game/toolkit/KorrinToolKit.h"
#include "game/toolkit/analytics/ImpressionHandler.h"
#include "game/toolkit/events/EventsObserver.h"
#include "game/toolkit/prompts/SubscriptionsManager.h"
#include "game/toolkit/settings/Encryption.h"
#include "game/toolkit/settings/SDKSettings.h"
#include "sdk/AdMediation.h"
#include "sdk/AppAnalytics.h"
#include "sdk/Attribution.h"
#include "sdk/Environment.h"
#include "sdk/GameAnalytics.h"
#include "sdk/MainThreadQueue.h"
#include "tests/support/KeyFileForTests.h"

#include <memory>

namespace Testing
{
void ResetSdks()
{
    Sdk::AppAnalytics::ResetForTests();
    Sdk::GameAnalytics::ResetForTests();
    Sdk::Attribution::ResetForTests();
    Sdk::AdMediation::ResetForTests();
    // Emptied after the SDK resets, so work queued up to that point goes too.
    Sdk::MainThreadQueue::Main().Clear();
    Sdk::Environment::Reset();
}

void ResetToolkit()
{
    namespace Runtime = Korrin::KorrinToolKit::Runtime;
    Runtime::KorrinToolKit::ResetForTests();
    Runtime::ImpressionHandler::ResetForTests();
    Runtime::EventsObserver::ResetForTests();
    ResetSdks();
    Runtime::SDKSettings::AssignInstance(nullptr);
    // A static setting that would otherwise carry a test's own value into the next.
    Runtime::SubscriptionsManager::SetSubscriptionEvery(5);
}

void InitialiseToolkitWithAllKeys()
{
    namespace Runtime = Korrin::KorrinToolKit::Runtime;
    auto settings = std::make_unique<Runtime::SDKSettings>();
    // Encrypted with the key and IV that Encryption itself builds, so the toolkit can decrypt it.
    settings->SetKeyFileText(EncryptKeyFile(KeyFileJson(AllKeys()), Runtime::Encryption::BuildKey(),
                                            Runtime::Encryption::BuildIv()),
                             "test keys");
    // The settings must be in place before the toolkit starts on them.
    Runtime::SDKSettings::ReplaceForTests(std::move(settings));
    Runtime::KorrinToolKit::Instance().Initilize();
}
} // namespace Testing
