/*
 * Writes a small JSON blend asset to a temporary directory and loads it through the content
 * database, once as valid data and once with a bad enum name. The settings type is registered
 * before the database is built, the file is written before the load, and failures are read from
 * the database's error list. A last test asks the type information whether camera fields hold
 * references.
 */
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBlendSettings.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace
{
using Engine::CameraBlendSettings;
using Engine::CameraBlendStyle;

// A throwaway content directory holding one blend asset file.
class CameraContentTest : public ::testing::Test
{
protected:
    // The path includes the test's name, so tests of this fixture that run at the same time do not
    // write to or delete each other's file.
    CameraContentTest()
    {
        root = std::filesystem::temp_directory_path() /
               ("longshot-camera-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root);
        registry.Register<CameraBlendSettings>();
    }
    ~CameraContentTest() override { std::filesystem::remove_all(root); }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a test loads it.
    void Write(const std::string& text) { std::ofstream(root / "blends.json") << text; }

    std::filesystem::path root;
    Engine::TypeRegistry registry;
};

TEST_F(CameraContentTest, BlendAssetLoadsByName)
{
    Write(R"({"type": "CameraBlendSettings", "fields": {"customBlends": [
        {"from": "Default", "to": "Scope", "blend": {"style": "EaseInOut", "time": 0.25}},
        {"from": "**ANY CAMERA**", "to": "Lose", "blend": {"style": "Cut", "time": 0}}]}})");
    Engine::ContentDatabase content(root, registry);
    content.SetLogErrors(false);
    auto asset = content.LoadAsset<CameraBlendSettings>("blends.json");
    ASSERT_TRUE(asset) << (content.Errors().empty() ? "" : content.Errors()[0].ToString());
    ASSERT_EQ(asset->customBlends.size(), 2u);
    EXPECT_FLOAT_EQ(asset->Find("Default", "Scope")->time, 0.25f);
    // No entry names Scope as its source, so this lookup succeeds only through the wildcard.
    EXPECT_EQ(asset->Find("Scope", "Lose")->style, CameraBlendStyle::Cut);
}

TEST_F(CameraContentTest, UnknownBlendStyleIsReportedWhereItWasWritten)
{
    Write(R"({"type": "CameraBlendSettings", "fields": {"customBlends": [
        {"from": "Default", "to": "Scope", "blend": {"style": "Smooth", "time": 0.25}}]}})");
    Engine::ContentDatabase content(root, registry);
    content.SetLogErrors(false);
    EXPECT_FALSE(content.LoadAsset<CameraBlendSettings>("blends.json"));
    ASSERT_FALSE(content.Errors().empty());
    const Engine::ContentError& error = content.Errors()[0];
    EXPECT_EQ(error.file, "blends.json");
    // The pointer follows the JSON nesting down to the bad value, with 0 as the index of the first
    // array element.
    EXPECT_EQ(error.pointer, "/fields/customBlends/0/blend/style");
    // The written asset does not contain EaseInOut, so finding it shows that the message names an
    // accepted style.
    EXPECT_NE(error.message.find("EaseInOut"), std::string::npos) << error.message;
}

// Instantiating a template copies these fields; the targets and the stack
// must be seen as references so that they point into the copy.
TEST(CameraFieldsTest, TargetsAndStackAreReferencesToRemap)
{
    EXPECT_TRUE(Engine::TypeInfoOf<Engine::VirtualCamera>().HasRefs());
    EXPECT_TRUE(Engine::TypeInfoOf<Engine::Camera>().HasRefs());
}
} // namespace
