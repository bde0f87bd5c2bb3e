/*
 * Pins down which directory DataDirectory::Resolve picks and what DataDirectory::Prepare does with
 * one on disk. The parameterised suite feeds a table of overrides and environment values through
 * Resolve, with HOME and XDG_DATA_HOME replaced for the length of each case. The remaining tests
 * cover a relative override and the creating or refusing of folders under a fresh temporary root.
 */
#include "engine/platform/DataDirectory.h"

#include "engine/core/Log.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <stdlib.h>
#include <string>

namespace
{
namespace fs = std::filesystem;
using Engine::DataDirectory;

// Sets or clears an environment variable for one test and restores it after.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : _name(name)
    {
        // Copied into a string before the change below, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = getenv(name))
            _previous = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (_previous)
            setenv(_name, _previous->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    // Empty means the variable was unset, which the destructor restores as unset rather than as an
    // empty value.
    std::optional<std::string> _previous;
};

struct ResolveCase
{
    const char* name;
    std::string overridePath;
    // nullopt unsets XDG_DATA_HOME, while an empty string sets it to nothing; the table expects
    // the HOME path for both.
    std::optional<std::string> xdg;
    std::string expected;
};

void PrintTo(const ResolveCase& c, std::ostream* out)
{
    *out << c.name;
}

class DataDirectoryResolve : public ::testing::TestWithParam<ResolveCase>
{
};

TEST_P(DataDirectoryResolve, PicksTheDirectory)
{
    const ResolveCase& c = GetParam();
    ScopedEnvironment home("HOME", "/home/player");
    ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DataDirectory::Resolve(c.overridePath), fs::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirectoryResolve,
    ::testing::Values(ResolveCase{"CommandLineWins", "/games/saves", "/xdg", "/games/saves"},
                      ResolveCase{"XdgDataHome", "", "/xdg", "/xdg/longshot"},
                      ResolveCase{"HomeWithoutXdg", "", std::nullopt, "/home/player/.local/share/longshot"},
                      ResolveCase{"EmptyXdgIsIgnored", "", "", "/home/player/.local/share/longshot"},
                      ResolveCase{"RelativeXdgIsIgnored", "", "data", "/home/player/.local/share/longshot"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataDirectory, ARelativeOverrideIsMadeAbsolute)
{
    EXPECT_EQ(DataDirectory::Resolve("saves"), fs::current_path() / "saves");
}

TEST(DataDirectory, PrepareCreatesMissingFoldersAndRefusesAFile)
{
    // A writable array, since mkdtemp replaces the X's in place with the name it created.
    char pattern[] = "/tmp/longshot-datadir-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const fs::path root = pattern;

    const auto made = DataDirectory::Prepare((root / "a" / "b" / "longshot").string());
    ASSERT_TRUE(made);
    EXPECT_TRUE(fs::is_directory(*made));
    EXPECT_TRUE(DataDirectory::Prepare(made->string())) << "an existing folder is fine";

    // The temporary stream closes at the end of this statement, so the file is on disk before
    // Prepare sees it.
    std::ofstream(root / "file") << "x";
    Engine::LogCapture log;
    EXPECT_FALSE(DataDirectory::Prepare((root / "file").string()));
    EXPECT_FALSE(DataDirectory::Prepare((root / "file" / "below").string()));
    // One error for each refusal: the file itself and a path beneath it.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, (root / "file").string()));
    fs::remove_all(root);
}
} // namespace
