// Feeds arbitrary bytes to the template loader as a template document. The
// loader must report bad input as content errors and never crash, hang or
// touch memory it does not own. A small content directory next to it gives
// nested templates, assets and references something real to find.
#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

namespace
{
enum class Mood
{
    Calm,
    Alert,
};
void Describe(Engine::EnumBuilder<Mood>& type)
{
    type.Name("Mood").Value("Calm", Mood::Calm).Value("Alert", Mood::Alert);
}

struct Loot
{
    std::string title;
    int cost = 0;
    glm::vec4 colour{1.0f};
    static void Describe(Engine::TypeBuilder<Loot>& type)
    {
        type.Name("Loot")
            .Field("title", &Loot::title)
            .Field("cost", &Loot::cost)
            .Field("colour", &Loot::colour);
    }
};

struct Tie
{
    Engine::Ref<Engine::SceneObject> object;
    std::vector<Engine::Ref<Engine::Transform>> anchors;
    static void Describe(Engine::TypeBuilder<Tie>& type)
    {
        type.Name("Tie").Field("object", &Tie::object).Field("anchors", &Tie::anchors);
    }
};

class Body : public Engine::Component
{
public:
    float health = 0.0f;
    Mood mood = Mood::Calm;
    std::vector<int> drops;
    static void Describe(Engine::TypeBuilder<Body>& type)
    {
        type.Name("Body")
            .Field("health", &Body::health)
            .Field("mood", &Body::mood)
            .Field("drops", &Body::drops);
    }
};

class Rig : public Engine::Component
{
public:
    Engine::Ref<Body> body;
    Engine::Ref<Engine::SceneObject> target;
    std::vector<Tie> ties;
    std::shared_ptr<Loot> loot;
    std::vector<std::shared_ptr<Loot>> bag;
    Engine::TemplateRef<Body> spawn;
    std::shared_ptr<const Engine::Template> any;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Rect area;
    bool flag = false;
    std::string text;
    static void Describe(Engine::TypeBuilder<Rig>& type)
    {
        type.Name("Rig")
            .Field("body", &Rig::body)
            .Field("target", &Rig::target)
            .Field("ties", &Rig::ties)
            .Field("loot", &Rig::loot)
            .Field("bag", &Rig::bag)
            .Field("spawn", &Rig::spawn)
            .Field("any", &Rig::any)
            .Field("v2", &Rig::v2)
            .Field("v3", &Rig::v3)
            .Field("q", &Rig::q)
            .Field("area", &Rig::area)
            .Field("flag", &Rig::flag)
            .Field("text", &Rig::text);
    }
};

void Write(const std::filesystem::path& file, const char* text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::filesystem::path& ContentRoot()
{
    static std::filesystem::path root = []
    {
        auto dir = std::filesystem::temp_directory_path() / ("longshot-fuzz-" + std::to_string(::getpid()));
        Write(dir / "enemy.json", R"({"name": "Enemy", "components": [{"type": "Body"}],
            "children": [{"name": "Head", "components": [{"type": "Rig", "fields": {"body": {"ref": ""}}}]}]})");
        Write(dir / "loop.json", R"({"name": "Loop", "children": [{"template": "loop.json"}]})");
        Write(dir / "loot.json", R"({"type": "Loot", "fields": {"title": "Coin", "cost": 1}})");
        Write(dir / "broken.json", R"({"type": "Loot", "fields": {"cost": "x"}})");
        return dir;
    }();
    return root;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    auto& registry = Engine::TypeRegistry::Global();
    registry.Register<Body>();
    registry.Register<Rig>();
    registry.Register<Loot>();
    registry.Register<Tie>();
    ContentRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A fresh database per input: the cache must not carry one input's
    // result into the next.
    Engine::ContentDatabase database(ContentRoot());
    database.SetLogErrors(false);
    auto loaded =
        database.ParseTemplate(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    // A template that loaded has no errors and one root; one that did not has at least one error.
    if (loaded ? (!database.Errors().empty() || loaded->Roots().size() != 1) : database.Errors().empty())
        __builtin_trap();
    return 0;
}
