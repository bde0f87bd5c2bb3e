#include "engine/core/Random.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Storage.h"
#include "engine/storage/StorageDatabase.h"
#include "game/progression/ChestItem.h"
#include "game/progression/ChestRoom.h"
#include "game/progression/MoneyHolder.h"
#include "game/progression/SaveKeys.h"
#include "game/progression/WeaponSaveData.h"
#include "game/ui/screens/ChestScreen.h"
#include "game/ui/screens/WinScreen.h"
#include "game/ui/widgets/ProgressStepUI.h"
#include "game/weapons/WeaponConfig.h"
#include "game/weapons/WeaponData.h"
#include "game/weapons/WeaponsController.h"
#include "tests/game/ui/screens/ResultScreensWorld.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using StaticData::SaveKeys;

// What the player saw at the end of a frame of a chest visit.
struct Shown
{
    int keys = 0;
    float money = 0.0f;
    std::vector<int> parts; // found parts of the chest weapon, as the counter and the outline show them
    bool weaponDone = false;
    std::string weapon; // its save key
};

std::string Format(const Shown& s)
{
    std::ostringstream out;
    out << s.keys << ' ' << s.money << ' ' << (s.weaponDone ? 1 : 0) << ' ' << s.weapon << ' '
        << s.parts.size();
    for (int p : s.parts)
        out << ' ' << p;
    out << '\n';
    return out.str();
}

bool Parse(const std::string& line, Shown& s)
{
    std::istringstream in(line);
    int done = 0;
    std::size_t count = 0;
    if (!(in >> s.keys >> s.money >> done >> s.weapon >> count))
        return false;
    s.weaponDone = done != 0;
    s.parts.resize(count);
    for (int& p : s.parts)
        if (!(in >> p))
            return false;
    return true;
}

// Chest visits in a child process on a save file, killed at a random frame;
// what was on the screen when it died must be what the file holds.
class ChestKillTest : public ResultScreensWorld
{
protected:
    ChestKillTest()
    {
        dir = fs::temp_directory_path() / ("longshot-chest-kill-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ChestKillTest() override { fs::remove_all(dir); }

    Shown Look() const
    {
        Shown s;
        const Gameplay::ChestRoom* room = Game().ChestRoom();
        auto* screen = Active<UI::ChestScreen>("Chests");
        s.money = Controls::MoneyHolder::Instance->Money();
        if (!room || !screen)
            return s;
        if (screen->keysHolder->IsActiveInHierarchy())
            for (const auto& key : screen->keys)
                s.keys += key->activated->GetSceneObject().IsActiveSelf() ? 1 : 0;
        s.parts = room->FoundParts();
        s.weaponDone = screen->completedLabel->IsActiveSelf();
        s.weapon = room->Weapon() ? room->Weapon()->data->saveKey : "-";
        return s;
    }

    // One visit, in the child: two keys from the level before, the win, the
    // chests opened at seeded moments, the close. A line per frame.
    [[noreturn]] void Visit(int out, unsigned seed)
    {
        Engine::Storage::Open(dir);
        Saves().Save(SaveKeys::Keys, 2);
        engine.random.Seed(seed);
        Boot();
        Game().chestRoomPrefab =
            Engine::TemplateRef<Gameplay::ChestRoom>{content->LoadTemplate("templates/chest/ChestRoom.json")};
        WinAndWaitForTheWinScreen();
        StepSeconds(0.3f);
        Tap(*Active<UI::WinScreen>("Win"), "SafeArea/Panel/NextButton");
        Engine::Random pace(seed);
        int nextOpen = pace.Range(10, 50);
        for (int frame = 0; frame < 600; ++frame)
        {
            Gameplay::ChestRoom* room = Game().ChestRoom();
            auto* screen = Active<UI::ChestScreen>("Chests");
            if (!room || !screen)
                break;
            if (frame == nextOpen)
            {
                const auto& chests = room->chestItems;
                auto closed =
                    std::find_if(chests.begin(), chests.end(), [](const auto& c) { return !c->Opened(); });
                if (Game().KeysCollected() > 0 && closed != chests.end())
                    room->ChestSelected(closed->Get());
                nextOpen = frame + pace.Range(5, 90);
            }
            if (Game().KeysCollected() == 0 && !room->RewardsPending() && screen->PendingMoney() == 0.0f &&
                frame > nextOpen)
                screen->OnCloseBtnClick();
            Step();
            const std::string line = Format(Look());
            if (::write(out, line.data(), line.size()) < 0)
                break;
        }
        ::_exit(0);
    }

    fs::path dir;
};

TEST_F(ChestKillTest, AKillAtAnyMomentOfAVisitKeepsWhatWasShown)
{
    constexpr int Kills = 50;
    Engine::Random chance(20261231u);
    int killedInVisit = 0;
    for (int kill = 0; kill < Kills; ++kill)
    {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        std::fflush(stdout);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(pipeEnds[0]);
            Visit(pipeEnds[1], 1000u + static_cast<unsigned>(kill));
        }
        ::close(pipeEnds[1]);
        FILE* lines = ::fdopen(pipeEnds[0], "r");
        const int killAt = chance.Range(1, 260);
        std::vector<std::string> seen;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, lines))
        {
            seen.emplace_back(buffer);
            if (static_cast<int>(seen.size()) == killAt)
                ::kill(child, SIGKILL);
        }
        std::fclose(lines);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status))
            ++killedInVisit;
        ASSERT_FALSE(seen.empty()) << "kill " << kill << ": the visit never began";
        Shown shown;
        ASSERT_TRUE(Parse(seen.back(), shown)) << seen.back();

        // The file as the next start would read it.
        Engine::SaveStore stored(Engine::StorageDatabase::Open(dir));
        const int keys = stored.Load(SaveKeys::Keys, -1);
        const float coins = stored.Load(SaveKeys::Coins, -1.0f);
        const auto parts = stored.Load(SaveKeys::ChestsWeaponParts, std::vector<int>{});
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(seen.size()) +
                     " frames, shown " + seen.back());
        if (WIFSIGNALED(status))
        {
            // A spent key is spent; at most the frame cut short spent one more.
            EXPECT_LE(keys, shown.keys);
            EXPECT_GE(keys, shown.keys - 1);
            // Credited money stays, and a cut frame adds at most one reward.
            EXPECT_GE(coins, shown.money - 0.001f);
            EXPECT_LE(coins, shown.money + 200.001f);
        }
        // A part that reached the outline is stored, unless its weapon is
        // done, which is then stored whole: owned, with no parts left over.
        if (shown.weapon != "-")
        {
            const auto record = stored.Load<Weapons::WeaponSaveData>(shown.weapon, {});
            if (record.Unlocked)
            {
                EXPECT_TRUE(parts.empty() || !shown.weaponDone);
            }
            else
            {
                for (int p : shown.parts)
                    EXPECT_NE(std::find(parts.begin(), parts.end(), p), parts.end()) << "part " << p;
            }
            if (shown.weaponDone)
            {
                EXPECT_TRUE(record.Unlocked);
            }
        }
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GE(killedInVisit, Kills * 3 / 4) << "most kills must land inside a visit";
}
} // namespace
