#pragma once

#include "engine/core/Rect.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/OffscreenView.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <string>

namespace Testing
{
// A window size a suite draws at, named in the test and in the frames kept.
struct ScreenLayout
{
    const char* name;
    int width;
    int height;
};

// Upright and on its side, the two ways a phone shows the game.
inline auto PhoneLayouts(int shortSide, int longSide)
{
    return ::testing::Values(ScreenLayout{"portrait", shortSide, longSide},
                             ScreenLayout{"landscape", longSide, shortSide});
}

inline std::string LayoutName(const ::testing::TestParamInfo<ScreenLayout>& info)
{
    return info.param.name;
}

// A world drawn offscreen at each layout of the suite, its UI sized to the
// window; skipped where the machine has no OpenGL. A suite that sets up more
// calls this SetUp first and stops if the test was skipped.
template <typename World>
class LayoutRenderFixture : public World, public ::testing::WithParamInterface<ScreenLayout>
{
protected:
    void SetUp() override
    {
        const ScreenLayout layout = GetParam();
        if (!view.Open(layout.width, layout.height))
            GTEST_SKIP() << "no OpenGL context on this machine";
        Engine::UiSystem::Of(this->engine).screenSize = {layout.width, layout.height};
    }

    void TearDown() override
    {
        this->DestroyAllObjects();
        view.Close();
    }

    // Set LONGSHOT_SCREEN_SHOTS to a folder to look at the frames.
    void Draw(const std::string& name) { view.Draw(this->engine, name + "-" + GetParam().name); }
    glm::ivec3 Pixel(glm::vec2 screenPoint) const { return view.Pixel(screenPoint); }

    // The whole of `rect` (screen pixels) lies inside the window.
    void ExpectInWindow(const Engine::Rect& rect, const std::string& what) const
    {
        const glm::vec2 size = view.Size();
        EXPECT_GE(rect.x, 0.0f) << what;
        EXPECT_GE(rect.y, 0.0f) << what;
        EXPECT_LE(rect.x + rect.width, size.x) << what;
        EXPECT_LE(rect.y + rect.height, size.y) << what;
    }

    OffscreenView view;
};
} // namespace Testing
