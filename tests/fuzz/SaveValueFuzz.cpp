// Feeds arbitrary bytes to the save store as the stored text of values of
// every kind it decodes: scalars, an enumeration by name, lists, and a record
// with a nested list. A stored value that does not read as the asked type must
// give the default, never a crash or a half-read value.
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/StorageDatabase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace
{
enum class Grade
{
    Bronze,
    Silver,
    Gold,
};
void Describe(Engine::EnumBuilder<Grade>& type)
{
    type.Name("Grade")
        .Value("Bronze", Grade::Bronze)
        .Value("Silver", Grade::Silver)
        .Value("Gold", Grade::Gold);
}

struct Progress
{
    bool unlocked = false;
    int level = 0;
    float best = 0.0f;
    Grade grade = Grade::Bronze;
    std::vector<int> stars;
    std::string name;

    static constexpr std::string_view SaveTypeName = "Progress";
    static constexpr auto SaveFields()
    {
        return std::make_tuple(Engine::SaveField<Progress, bool>{"unlocked", &Progress::unlocked},
                               Engine::SaveField<Progress, int>{"level", &Progress::level},
                               Engine::SaveField<Progress, float>{"best", &Progress::best},
                               Engine::SaveField<Progress, Grade>{"grade", &Progress::grade},
                               Engine::SaveField<Progress, std::vector<int>>{"stars", &Progress::stars},
                               Engine::SaveField<Progress, std::string>{"name", &Progress::name});
    }
    bool operator==(const Progress&) const = default;
};

// One database for the whole run: rows written before a store is made are
// what that store reads back, as at a start of the game.
const std::shared_ptr<Engine::StorageDatabase>& Database()
{
    static const std::shared_ptr<Engine::StorageDatabase> database = []
    {
        auto made = Engine::StorageDatabase::OpenInMemory();
        (void)made->TakeSaves();
        return made;
    }();
    return database;
}

template <typename T> void Check(const std::string_view text, const T& fallback)
{
    const auto& database = Database();
    const std::string type = Engine::SaveCodec<T>::TypeName();
    database->WriteSave("value", type, text);
    // A second key of a different type: asking for the wrong type must not read it.
    database->WriteSave("other", "other", text);
    Engine::SaveStore store(database);
    const T loaded = store.Load<T>("value", fallback);
    (void)store.Load<T>("other", fallback);
    // What loaded saves again and reads back the same.
    store.Save("again", loaded);
    if constexpr (!std::is_same_v<T, float>)
        if (!(store.Load<T>("again", fallback) == loaded))
            __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 8)
    {
    case 0:
        Check<bool>(text, true);
        break;
    case 1:
        Check<int>(text, 7);
        break;
    case 2:
        Check<float>(text, 0.5f);
        break;
    case 3:
        Check<std::string>(text, "none");
        break;
    case 4:
        Check<Grade>(text, Grade::Silver);
        break;
    case 5:
        Check<std::vector<int>>(text, {1, 2});
        break;
    case 6:
        Check<std::vector<Grade>>(text, {Grade::Gold});
        break;
    default:
        Check<Progress>(text, Progress{true, 3, 1.5f, Grade::Gold, {1}, "x"});
        break;
    }
    return 0;
}
