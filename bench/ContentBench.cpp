// Content hot spots: building a 200-object template, copying a live tree of
// the same size, and reading a whole content directory from disk.
#include "bench/support/AllocationCounter.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/ContentValidator.h"
#include "engine/content/Instantiate.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <unistd.h>

namespace
{
// The fields cover a number, a vector, a string, references to an object and to a component, and a
// list, so building one part exercises several kinds of field.
class BenchPart : public Engine::Component
{
public:
    float health = 100.0f;
    glm::vec3 offset{0.0f};
    std::string label;
    Engine::Ref<Engine::SceneObject> owner;
    Engine::Ref<BenchPart> next;
    std::vector<int> drops;
    static void Describe(Engine::TypeBuilder<BenchPart>& type)
    {
        // These strings are the keys the JSON below uses for the type and its fields, so a rename
        // has to be made in both places.
        type.Name("BenchPart")
            .Field("health", &BenchPart::health)
            .Field("offset", &BenchPart::offset)
            .Field("label", &BenchPart::label)
            .Field("owner", &BenchPart::owner)
            .Field("next", &BenchPart::next)
            .Field("drops", &BenchPart::drops);
    }
};

struct BenchItem
{
    std::string title;
    float price = 0.0f;
    std::vector<float> upgrades;
    static void Describe(Engine::TypeBuilder<BenchItem>& type)
    {
        type.Name("BenchItem")
            .Field("title", &BenchItem::title)
            .Field("price", &BenchItem::price)
            .Field("upgrades", &BenchItem::upgrades);
    }
};

// Parent directories come first because std::ofstream does not create them. The stream is a
// temporary, so the file is flushed and closed before anything reads it back.
void Write(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string PartNode(const std::string& name)
{
    // Doubled braces are fmt escapes for one literal brace. The name is passed twice, for the
    // object and for its label.
    return fmt::format(R"({{"name": "{}", "transform": {{"position": [1, 0, 2], "rotation": [0, 45, 0]}},
        "components": [{{"type": "BenchPart", "fields": {{"health": 50, "label": "{}", "owner": {{"ref": ""}},
                                                         "drops": [1, 2, 3]}}}}]}})",
                       name, name);
}

// part.json: 10 objects (a root and 9 children, each child pointing at the
// next). big.json: a root, 19 nested parts and 9 plain children = 200 objects.
std::filesystem::path WriteContent()
{
    // The process id keeps two benchmark processes running at once out of each other's directory;
    // the removal clears what an earlier process with the same id left.
    const auto root =
        std::filesystem::temp_directory_path() / ("longshot-content-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::string children;
    for (int i = 0; i < 9; ++i)
    {
        // The modulo closes the chain into a ring: P0 refers to P1, and P8 back to P0, since (8 +
        // 1) % 9 is 0.
        children += (i ? ", " : "") + fmt::format(R"({{"name": "P{}", "components": [{{"type": "BenchPart",
            "fields": {{"owner": {{"ref": ""}}, "next": {{"ref": "P{}"}}}}}}]}})",
                                                  i, (i + 1) % 9);
    }
    Write(root / "templates/part.json",
          fmt::format(R"({{"name": "Part", "components": [{{"type": "BenchPart"}}], "children": [{}]}})",
                      children));
    std::string big;
    // Overrides are keyed by child name, component type and field. Each nested part changes one
    // value of its P0: health 0 in N0, up to 18 in N18.
    for (int i = 0; i < 19; ++i)
        big += (i ? ", " : "") + fmt::format(R"({{"template": "templates/part.json", "name": "N{}",
            "overrides": {{"P0": {{"BenchPart": {{"health": {}}}}}}}}})",
                                             i, i);
    // The nested parts are already in the list, so every entry here starts with a comma.
    for (int i = 0; i < 9; ++i)
        big += ", " + PartNode("C" + std::to_string(i));
    Write(root / "templates/big.json", fmt::format(R"({{"name": "Big", "children": [{}]}})", big));

    // A content tree the size of a full game: 60 templates, 120 data assets, 2 scenes.
    Write(root / "build.json", R"({"scenes": ["Startup", "Main"]})");
    Write(root / "scenes/Startup.json", R"({"objects": [{"name": "Startup"}]})");
    // Level and the ten objects of its nested part make the 11 objects that BM_LoadMainScene
    // builds per pass.
    Write(root / "scenes/Main.json",
          R"({"objects": [{"name": "Level", "children": [{"template": "templates/part.json"}]}]})");
    for (int i = 0; i < 60; ++i)
        Write(root / fmt::format("templates/level{}.json", i),
              fmt::format(R"({{"name": "Level{}", "children": [{}, {{"template": "templates/part.json"}}]}})",
                          i, PartNode("Marker")));
    for (int i = 0; i < 120; ++i)
        Write(root / fmt::format("data/item{}.json", i),
              fmt::format(R"({{"type": "BenchItem", "fields": {{"title": "Item {}", "price": {},
                             "upgrades": [1, 1.25, 1.5625, 1.953125, 2.44140625, 3.0517578125]}}}})",
                          i, i * 10));
    return root;
}

struct BenchContent
{
    // The types go into the global registry before a database opens the content, because the files
    // refer to them by name.
    BenchContent()
    {
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
        Engine::TypeRegistry::Global().Register<BenchPart>();
        Engine::TypeRegistry::Global().Register<BenchItem>();
        root = WriteContent();
    }
    ~BenchContent() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

// The static is built on the first call and destroyed at normal program exit, which deletes the
// directory. The library may call a benchmark function several times to settle its iteration
// count; this way the files are written once.
BenchContent& Content()
{
    static BenchContent content;
    return content;
}

void BM_InstantiateTemplate200(benchmark::State& state)
{
    Engine::Engine engine(1);
    Engine::ContentDatabase database(Content().root);
    auto big = database.LoadTemplate("templates/big.json");
    // The root, 19 nested parts of 10 and 9 plain children give 1 + 190 + 9 = 200. With another
    // count the fixed "objects" counter would be wrong.
    if (!big || big->Nodes().size() != 200)
    {
        state.SkipWithError("templates/big.json did not load as 200 objects");
        return;
    }
    std::uint64_t allocations = 0;
    for (auto _ : state)
    {
        // The scope opens inside the pass and is read before the teardown, so what DestroyAll
        // allocates is not counted.
        Bench::AllocationScope scope;
        benchmark::DoNotOptimize(Engine::Instantiate(engine, *big));
        allocations += scope.Count();
        // Without the teardown each pass would leave 200 more objects in the engine. The pause
        // keeps its cost out of the time.
        state.PauseTiming();
        engine.Scenes().DestroyAll();
        state.ResumeTiming();
    }
    state.counters["objects"] = 200;
    state.counters["allocs/instantiate"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

void BM_InstantiateLiveObject200(benchmark::State& state)
{
    Engine::Engine engine(1);
    Engine::ContentDatabase database(Content().root);
    auto big = database.LoadTemplate("templates/big.json");
    if (!big)
    {
        state.SkipWithError("templates/big.json did not load");
        return;
    }
    Engine::SceneObject* source = Engine::Instantiate(engine, *big);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Engine::Instantiate(*source));
        state.PauseTiming();
        // This destroys the source along with its copy, so the old pointer is dead and a new
        // source has to be built before the next pass.
        engine.Scenes().DestroyAll();
        source = Engine::Instantiate(engine, *big);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateLiveObject200)->Unit(benchmark::kMicrosecond);

// One level load: "Main" torn down and rebuilt from the cached parse.
void BM_LoadMainScene(benchmark::State& state)
{
    Engine::Engine engine(1);
    auto database = std::make_shared<Engine::ContentDatabase>(Content().root);
    engine.Scenes().SetSource(std::make_unique<Engine::ContentSceneSource>(database));
    for (auto _ : state)
    {
        // SkipWithError does not leave a range-for over the state by itself, hence the return.
        if (!engine.Scenes().LoadScene("Main"))
        {
            state.SkipWithError("scenes/Main.json did not load");
            return;
        }
    }
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMicrosecond);

// Everything a start-up check does: every file read, parsed and built once.
void BM_LoadContentTree(benchmark::State& state)
{
    const auto& root = Content().root;
    std::size_t errors = 0;
    for (auto _ : state)
        errors += Engine::ValidateContent(root).size();
    if (errors)
        state.SkipWithError("the benchmark content has errors");
    // 60 level templates, 120 items, 2 scenes, part.json and big.json, and build.json: 185 files.
    state.counters["files"] = 60 + 120 + 2 + 2 + 1;
}
BENCHMARK(BM_LoadContentTree)->Unit(benchmark::kMillisecond);

void BM_LoadShippedContent(benchmark::State& state)
{
    // Called only because its constructor registers the types that the shipped files are validated
    // against.
    Content();
    std::size_t errors = 0;
    for (auto _ : state)
        errors += Engine::ValidateContent(LONGSHOT_CONTENT_DIR).size();
    if (errors)
        state.SkipWithError("the shipped content has errors (longshot validate lists them)");
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond);
} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
