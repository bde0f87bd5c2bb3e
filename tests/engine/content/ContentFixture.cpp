/*
 * Describes the test types to the engine and implements the temporary directory that tests fill
 * with content. The names passed to the builders are the keys used in the tests' JSON and quoted
 * in expected error texts, so renaming one means changing both. Constructing a ContentDir
 * registers the types, so they are known before a database taken from it loads a file.
 */
#include "tests/engine/content/ContentFixture.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace ContentFixture
{
// An enum cannot have a static member function, so its description is a free function beside it.
// Error texts are expected to list the names as Red, Blue, the order given here.
void Describe(Engine::EnumBuilder<Team>& type)
{
    type.Name("Team").Value("Red", Team::Red).Value("Blue", Team::Blue);
}

void Item::Describe(Engine::TypeBuilder<Item>& type)
{
    type.Name("Item").Field("title", &Item::title).Field("cost", &Item::cost).Field("colour", &Item::colour);
}

void Stats::Describe(Engine::TypeBuilder<Stats>& type)
{
    type.Name("Stats")
        .Field("armour", &Stats::armour)
        .Field("team", &Stats::team)
        .Field("drops", &Stats::drops);
}

void Catalogue::Describe(Engine::TypeBuilder<Catalogue>& type)
{
    type.Name("Catalogue").Field("items", &Catalogue::items).Field("discount", &Catalogue::discount);
}

void Health::Describe(Engine::TypeBuilder<Health>& type)
{
    type.Name("Health").Field("health", &Health::health).Field("stats", &Health::stats);
}

void Link::Describe(Engine::TypeBuilder<Link>& type)
{
    type.Name("Link").Field("object", &Link::object).Field("label", &Link::label);
}

void Pointer::Describe(Engine::TypeBuilder<Pointer>& type)
{
    type.Name("Pointer")
        .Field("target", &Pointer::target)
        .Field("health", &Pointer::health)
        .Field("anchor", &Pointer::anchor)
        .Field("list", &Pointer::list)
        .Field("links", &Pointer::links);
}

void Gun::Describe(Engine::TypeBuilder<Gun>& type)
{
    type.Name("Gun")
        .Field("item", &Gun::item)
        .Field("bullet", &Gun::bullet)
        .Field("spread", &Gun::spread)
        .Field("offset", &Gun::offset)
        .Field("tint", &Gun::tint)
        .Field("aim", &Gun::aim)
        .Field("area", &Gun::area)
        .Field("automatic", &Gun::automatic)
        .Field("label", &Gun::label);
}

// Base<Health> brings in "health" and "stats", so only the added field is described here.
void BossHealth::Describe(Engine::TypeBuilder<BossHealth>& type)
{
    type.Name("BossHealth").Base<Health>().Field("rage", &BossHealth::rage);
}

// Runs once for each ContentDir and again in InstantiateObjectTest, always on the one global
// registry, so the tests depend on repeated registration being accepted.
void Register()
{
    auto& registry = Engine::TypeRegistry::Global();
    registry.Register<Item>();
    registry.Register<Stats>();
    registry.Register<Catalogue>();
    registry.Register<Health>();
    registry.Register<Link>();
    registry.Register<Pointer>();
    registry.Register<Gun>();
    registry.Register<BossHealth>();
}
} // namespace ContentFixture

ContentDir::ContentDir()
{
    // Shared by every ContentDir in the process. With the process id it gives names such as
    // longshot-content-4711-0 and longshot-content-4711-1, so two directories in one test, or
    // tests in parallel processes, stay apart.
    static std::atomic<int> counter{0};
    _path = std::filesystem::path(::testing::TempDir()) /
            ("longshot-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a directory left by an earlier run could have this name and bring
    // in old files.
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
    ContentFixture::Register();
}

ContentDir::~ContentDir()
{
    // The overload with an error code reports failure without throwing, which matters because an
    // exception leaving a destructor ends the program.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

void ContentDir::Write(const std::string& path, const std::string& text) const
{
    const auto file = _path / path;
    // Creates items/ for "items/rope.json", so tests need not make folders first.
    std::filesystem::create_directories(file.parent_path());
    // Replaces a file that already exists. The temporary stream is closed at the end of the
    // statement, so the text is on disk before the caller loads it.
    std::ofstream(file, std::ios::binary) << text;
}

void ContentDir::Remove(const std::string& path) const
{
    // A file that does not exist is no error here; remove just returns false.
    std::filesystem::remove(_path / path);
}

// Each call makes a separate database over the same directory. Logging is set before the caller
// gets it, so it already applies to the first load.
std::shared_ptr<Engine::ContentDatabase> ContentDir::Database(bool logErrors) const
{
    auto database = std::make_shared<Engine::ContentDatabase>(_path);
    database->SetLogErrors(logErrors);
    return database;
}

std::vector<std::string> ErrorTexts(const Engine::ContentErrors& errors)
{
    std::vector<std::string> texts;
    for (const auto& error : errors)
        texts.push_back(error.ToString());
    return texts;
}
