#include "engine/content/ContentValidator.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// The content the game ships must pass the same check the program runs
// before play, with every type the program registers.
TEST(ShippedContentTest, WholeContentTreeIsValid)
{
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
    RegisterGameTypes(Engine::TypeRegistry::Global());
    std::vector<std::string> errors;
    for (const auto& error :
         Engine::ValidateContent(LONGSHOT_CONTENT_DIR, Engine::TypeRegistry::Global(), GameContentChecks()))
        errors.push_back(error.ToString());
    EXPECT_EQ(errors, std::vector<std::string>{});
}
} // namespace
