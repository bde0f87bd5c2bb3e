#include "bench/support/AllocationCounter.h"
#include "bench/support/InstructionCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/RegisterEngineTypes.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Storage.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/bots/BotBase.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotReact.h"
#include "game/bots/BotsHolder.h"
#include "game/bots/EnemyBase.h"
#include "game/bots/EnemyShoot.h"
#include "game/combat/EntityHealth.h"
#include "game/combat/FXManager.h"
#include "game/common/CollisionNotifier.h"
#include "game/progression/GameControl.h"
#include "game/progression/LevelsData.h"
#include "game/progression/SaveKeys.h"
#include "game/ui/UISpawner.h"
#include "game/ui/framework/UiEventSystem.h"
#include "game/ui/framework/UiScreenManager.h"
#include "game/ui/framework/ViewsSorter.h"
#include "sdk/MainThreadQueueSystem.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{
using Json = nlohmann::json;

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int MinContentBots = 5;
// Levels played in each location before the next, as the shipped list has it.
constexpr int LevelsPerLocation = 10;
// The shipped enemy fires 3.7 s after its alert and then every 5.5 s, all
// of a level's enemies in the same frame when alerted together (the worst
// frame); 15 s of play sees the bullet, tracer and effect pools through two
// volleys and the first bullets back home.
constexpr int WarmUpFrames = 900;
// Whole volleys: a measure that ends between two of them would read low.
constexpr int VolleyFrames = 330;
constexpr std::uint32_t Seed = 7;

// A missing file gives a null value. Malformed text gives a discarded value instead of an
// exception, because the last argument turns exceptions off. Callers have to cope with both.
Json ReadJson(const std::string& contentPath)
{
    std::ifstream file(std::string(LONGSHOT_CONTENT_DIR) + "/" + contentPath);
    if (!file)
        return Json();
    return Json::parse(file, nullptr, false);
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// "templates/bots/Enemy.json" passes, the same text further into a path does not. On a value that
// is not an object, find returns end and the answer is false.
bool IsBotInstance(const Json& node)
{
    const auto it = node.find("template");
    return it != node.end() && it->is_string() && it->get<std::string>().rfind("templates/bots/", 0) == 0;
}

// Counts the nodes written in this document and does not open the templates they refer to. One
// enemy beside a group holding two more gives 3.
int CountBots(const Json& node)
{
    int count = IsBotInstance(node) ? 1 : 0;
    if (const auto it = node.find("children"); it != node.end() && it->is_array())
        for (const Json& child : *it)
            count += CountBots(child);
    return count;
}

// Depth-first search below the node, which is not tested itself. A child's whole subtree is
// searched before its next sibling, and the first match wins. The pointer leads into the caller's
// document, so it lasts only as long as that part of the tree is left in place.
Json* FindChild(Json& node, const std::string& name)
{
    const auto it = node.find("children");
    if (it == node.end() || !it->is_array())
        return nullptr;
    for (Json& child : *it)
    {
        if (child.value("name", "") == name)
            return &child;
        if (Json* deeper = FindChild(child, name))
            return deeper;
    }
    return nullptr;
}

Json EnemyAt(int index, glm::vec3 position)
{
    // In these braces a list of pairs that start with a string becomes a JSON object, while three
    // plain numbers become an array.
    return Json{
        {"template", "templates/bots/Enemy.json"},
        {"name", "Enemy_" + std::to_string(index)},
        {"transform", {{"position", {position.x, position.y, position.z}}, {"rotation", {0, 180, 0}}}}};
}

// Level_1 with `positions` enemies added below its registry.
Json Level1With(const std::vector<glm::vec3>& positions)
{
    Json level = ReadJson("levels/Level_1.json");
    // Null is returned when the level cannot be read or has no "Bots" node. In a LevelPick, null
    // means that the level is loaded by its path.
    if (level.is_discarded() || !level.is_object())
        return Json();
    Json* bots = FindChild(level, "Bots");
    if (!bots)
        return Json();
    // Indexing creates a null entry if the key is absent; the check below turns that into an empty
    // array before anything is appended. Enemies already listed are kept.
    Json& children = (*bots)["children"];
    if (!children.is_array())
        children = Json::array();
    for (std::size_t i = 0; i < positions.size(); ++i)
        children.push_back(EnemyAt(static_cast<int>(i), positions[i]));
    return level;
}

// What a case plays: a level template, and where it came from.
struct LevelPick
{
    std::string path;
    Json document;    // set when the level is made here rather than shipped
    int location = 0; // played in this entry of the locations list
};

// The first shipped level with at least five bots; until there is one,
// Level_1 with six enemies in the open, where their shots reach the player.
LevelPick ContentLevel()
{
    const Json list = ReadJson("levels/LevelsData.json");
    // For a null value contains is false too, so an unreadable list leads to the fallback below.
    if (!list.is_discarded() && list.contains("fields"))
        for (const Json& entry : list["fields"].value("levels", Json::array()))
            if (entry.is_string())
            {
                const std::string path = entry.get<std::string>();
                const Json level = ReadJson(path);
                // Levels are tried in list order. The document stays null in the result, so Start
                // loads the shipped file itself.
                if (!level.is_discarded() && CountBots(level) >= MinContentBots)
                    return {path, Json()};
            }
    return {"levels/Level_1.json",
            Level1With({{-6, 0, 14}, {-2, 0, 20}, {4, 0, 13}, {7, 0, 19}, {-9, 0, 22}, {10, 0, 25}})};
}

// The shipped level with the most to run: the most bots, a car counting as
// two (it drives, carries and smokes), in the location it is played in.
LevelPick HeaviestLevel()
{
    const Json list = ReadJson("levels/LevelsData.json");
    LevelPick heaviest{"levels/Level_1.json", Json(), 0};
    int most = -1;
    int index = 0;
    if (!list.is_discarded() && list.contains("fields"))
        for (const Json& entry : list["fields"].value("levels", Json::array()))
        {
            const int at = index++;
            if (!entry.is_string())
                continue;
            Json level = ReadJson(entry.get<std::string>());
            if (level.is_discarded())
                continue;
            int weight = CountBots(level);
            if (const Json* cars = FindChild(level, "Cars"))
                weight += 2 * static_cast<int>(cars->value("children", Json::array()).size());
            if (weight > most)
            {
                most = weight;
                heaviest = {entry.get<std::string>(), Json(), at / LevelsPerLocation};
            }
        }
    return heaviest;
}

// `count` enemies as a wall of 20 columns and as many floors as it takes,
// facing the player, so no one's line of fire runs through another.
LevelPick StressLevel(int count)
{
    std::vector<glm::vec3> positions;
    for (int i = 0; i < count; ++i)
    {
        const int floor = i / 20;
        const int column = i % 20;
        positions.push_back(
            {-19.0f + 2.0f * static_cast<float>(column), 2.5f * static_cast<float>(floor), 28.0f});
    }
    return {"bench/StressLevel.json", Level1With(positions)};
}

// The program's headless build around the shipped "Main" scene (no renderer,
// no audio device, progress in memory), playing the given level as the first
// of the list. The player cannot die, so the level never ends.
class LevelRun
{
public:
    LevelRun()
    {
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Global());
        RegisterGameTypes(Engine::TypeRegistry::Global());
        Engine::Physics::ResetSettings();
        Engine::Storage::OpenInMemory();
        // Clears what an earlier run in this process left in the singletons, before the new
        // systems and scene exist.
        ResetSingletons();
        engine.AddSystem<Sdk::MainThreadQueueSystem>(Engine::FramePhase::Input);
        engine.AddSystem<Engine::Input>(Engine::FramePhase::Input);
        Engine::UiSystem::Of(engine);
        Engine::PhysicsWorld::Of(engine);
        Engine::RenderWorld::Of(engine);
        engine.AddSystem<Engine::AudioSystem>(Engine::FramePhase::Render, Engine::AudioBackend::CreateNull())
            .LoadBuiltInClips();
        // Start and the scene source share this one database, so the level entry that Start
        // replaces belongs to the same content that "Main" is built from.
        _content = std::make_shared<Engine::ContentDatabase>(LONGSHOT_CONTENT_DIR);
        engine.Scenes().SetSource(std::make_unique<Engine::ContentSceneSource>(_content));
    }

    ~LevelRun()
    {
        // The connections go first, while the components whose events they belong to still exist;
        // DestroyAll then removes those components.
        _connections.clear();
        engine.Scenes().DestroyAll();
        ResetSingletons();
        Engine::Storage::Reset();
    }

    // The subscribed callbacks capture this, so in a copy they would go on counting into the
    // original.
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // Loads "Main" on `pick`, starts play and alerts every bot as a passing
    // bullet would. Returns an error text, empty on success.
    std::string Start(const LevelPick& pick)
    {
        auto levels = _content->LoadAsset<SO::LevelsData>("levels/LevelsData.json");
        if (!levels || levels->levels.empty())
            return "levels/LevelsData.json does not load";
        auto level = pick.document.is_null() ? _content->LoadTemplate(pick.path)
                                             : _content->ParseTemplate(pick.document.dump(), pick.path);
        if (!level)
            return pick.path + " does not load";
        levels->levels.front().asset = level;

        Engine::Storage::Saves().Save(StaticData::SaveKeys::LocationIndex, pick.location);
        if (!engine.Scenes().LoadScene("Main"))
            return "the scene Main could not be built";
        Controls::GameControl* game = Controls::GameControl::Instance.Get();
        Player::PlayerBase* player = game ? game->player.Get() : nullptr;
        _playerHealth = player ? player->GetComponent<Entities::EntityHealth>() : nullptr;
        if (!_playerHealth)
            return "Main has no game controller with a player health";
        _playerHealth->initialHealth = 1e12f;
        _connections.push_back(_playerHealth->OnHealthChanged.Subscribe([this](float) { ++hits; }));

        engine.Step(FrameSeconds);
        game->StartGame();
        engine.Step(FrameSeconds);

        Bots::BotsHolder* holder = Bots::BotsHolder::Instance.Get();
        if (!holder)
            return pick.path + " has no bots registry";
        Engine::SceneObject& bullet = engine.CreateObject("PassingBullet");
        bullet.SetTag("Bullet");
        auto* collider = bullet.AddComponent<Engine::BoxCollider>();
        for (const auto& ref : holder->Bots())
        {
            Bots::BotBase* bot = ref.Get();
            if (!bot || !bot->React() || !bot->React()->reactZone)
                continue;
            bot->React()->reactZone->OnTriggerEnter(*collider);
            ++bots;
            auto* enemy = dynamic_cast<Bots::EnemyBase*>(bot);
            if (!enemy || !enemy->Shoot())
                continue;
            ++armed;
            _connections.push_back(
                enemy->Shoot()->OnShoot.Subscribe([this](Engine::SceneObject*) { ++shots; }));
        }
        engine.Destroy(bullet);
        return {};
    }

    // Still playing, with every bot standing: the frames measured were the
    // ones asked for.
    std::string CheckStillFighting() const
    {
        // The level has to be in play after the last frame; otherwise part of the measured time
        // went into something other than a fight.
        Controls::GameControl* game = Controls::GameControl::Instance.Get();
        if (!game || game->State() != GameState::InGame)
            return "the level ended during the measure";
        int alive = 0;
        if (Bots::BotsHolder* holder = Bots::BotsHolder::Instance.Get())
            for (const auto& ref : holder->Bots())
                if (ref && ref->Health() && !ref->Health()->IsDead())
                    ++alive;
        if (alive != bots)
            return std::to_string(bots - alive) + " bots died during the measure";
        return {};
    }

    // Touches process-wide state only, so it can run both before a scene is loaded and after it is
    // destroyed.
    static void ResetSingletons()
    {
        Module::Ui::UiScreenManager::ResetInstance();
        Module::Ui::UiEventSystem::Reset();
        Module::Ui::ViewsSorter::Initialize();
        UI::UISpawner::ResetInstance();
        Gameplay::FXManager::ResetInstance();
    }

    // Declared first and therefore destroyed last, after the connections and this object's hold on
    // the database.
    Engine::Engine engine{Seed};
    int bots = 0;
    int armed = 0;
    long shots = 0;
    long hits = 0;

private:
    std::shared_ptr<Engine::ContentDatabase> _content;
    // Not owned: it points into the loaded scene and is valid until DestroyAll.
    Entities::EntityHealth* _playerHealth = nullptr;
    std::vector<Engine::Connection> _connections;
};

void AlertedLevel(benchmark::State& state, const std::function<LevelPick()>& pickLevel)
{
    const LevelPick pick = pickLevel();
    LevelRun run;
    if (const std::string error = run.Start(pick); !error.empty())
    {
        state.SkipWithError(error.c_str());
        return;
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration worst{};
    std::unique_ptr<Bench::InstructionCounter> instructions;
    bool measuring = false;
    long shotsBefore = 0;
    long hitsBefore = 0;
    int frame = 0;
    auto playFrame = [&]
    {
        if (!measuring && frame == WarmUpFrames)
        {
            measuring = true;
            worst = {};
            instructions = std::make_unique<Bench::InstructionCounter>();
            shotsBefore = run.shots;
            hitsBefore = run.hits;
        }
        const auto begin = Clock::now();
        run.engine.Step(FrameSeconds);
        worst = std::max(worst, Clock::now() - begin);
        ++frame;
    };
    Bench::MeasureSteadyFrames(state, WarmUpFrames, playFrame);

    if (const std::string error = run.CheckStillFighting(); !error.empty())
    {
        state.SkipWithError(error.c_str());
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["bots"] = run.bots;
    state.counters["armed"] = run.armed;
    state.counters["shots/s"] = static_cast<double>(run.shots - shotsBefore) / (frames * FrameSeconds);
    state.counters["hits/s"] = static_cast<double>(run.hits - hitsBefore) / (frames * FrameSeconds);
    state.counters["worst ms"] = std::chrono::duration<double, std::milli>(worst).count();
    if (instructions && instructions->Available())
        state.counters["instr/bot"] =
            static_cast<double>(instructions->Count()) / frames / std::max(1, run.bots);
    state.SetLabel(pick.path);
}

BENCHMARK_CAPTURE(AlertedLevel, ContentLevel, ContentLevel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10 * VolleyFrames);
BENCHMARK_CAPTURE(AlertedLevel, HeaviestLevel, HeaviestLevel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10 * VolleyFrames);
// The same wall from 25 to 400 enemies: the time per bot should stay flat.
void StressLevelOf(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    AlertedLevel(state, [count] { return StressLevel(count); });
    if (state.error_occurred())
        return;
    state.counters["us/bot"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * state.counters["bots"] / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(StressLevelOf)
    ->ArgName("bots")
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3 * VolleyFrames);
} // namespace

BENCHMARK_MAIN();
