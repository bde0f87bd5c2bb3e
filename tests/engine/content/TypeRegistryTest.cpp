/*
 * These tests check how the type registry handles names. One test fills the process-wide registry
 * through RegisterEngineTypes, while the other uses a local registry so that its deliberate name
 * clash stays out of the global one. Both capture the log, because a refused name shows up there
 * as an error.
 */
#include "engine/content/TypeRegistry.h"

#include "engine/content/RegisterEngineTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"

#include <gtest/gtest.h>

namespace
{
struct First : Engine::Component
{
    static void Describe(Engine::TypeBuilder<First>& type) { type.Name("Twin"); }
};
struct Second : Engine::Component
{
    static void Describe(Engine::TypeBuilder<Second>& type) { type.Name("Twin"); }
};

TEST(TypeRegistryTest, EngineTypesRegisterOnceWithoutClashes)
{
    Engine::LogCapture logs;
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
    const std::size_t count = Engine::TypeRegistry::Global().Count();
    // Registering again must be a no-op: the count stays the same and no clash is logged.
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
    EXPECT_EQ(Engine::TypeRegistry::Global().Count(), count);
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 0u);
    for (const char* name : {"Camera", "PathCreator", "Canvas", "Animator", "AudioSource", "BoxCollider"})
    {
        const Engine::TypeInfo* type = Engine::TypeRegistry::Global().Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->isComponent) << name;
    }
}

TEST(TypeRegistryTest, NameTakenByAnotherTypeIsRefusedAndTheFirstKeepsIt)
{
    Engine::TypeRegistry registry;
    Engine::LogCapture logs;
    EXPECT_TRUE(registry.Register<First>());
    // Both types describe themselves as "Twin", so the second must be refused without replacing
    // the first.
    EXPECT_FALSE(registry.Register<Second>());
    EXPECT_EQ(registry.Find("Twin"), &Engine::TypeInfoOf<First>());
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "\"Twin\" is registered twice"));
}
} // namespace
