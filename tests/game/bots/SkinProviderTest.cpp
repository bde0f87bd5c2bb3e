/*
 * Checks how SkinProvider swaps a bot's visible model for a skin made from a template. A skin
 * arrives with its own skeleton; putting it on rebinds its meshes to the bot's bones by name,
 * moves its attachments over and discards that skeleton. Most tests create small skins with
 * SkinTemplate, pass them to MakeBot and then ask for one by type or by index, while the fixture
 * counts change events. Destruction shows only after a Step, so tests hold a Ref across it to see
 * what is gone. The last test does the same with the shipped skins and the shared character rig.
 */
#include "game/bots/SkinProvider.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/bots/CharacterSkinItem.h"
#include "game/bots/SkinsData.h"
#include "tests/game/bots/BotsContentWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using Entities::SkinProvider;
using Skins::CharacterSkin;
using Skins::CharacterSkinItem;
using Skins::SkinCategory;

class SkinProviderTest : public BotsContentWorld
{
protected:
    // A skin whose mesh has one part per bone name and a hat on its own Head bone.
    std::shared_ptr<const Engine::Template> SkinTemplate(const std::string& name, const std::string& type,
                                                         const std::vector<std::string>& bones)
    {
        // Builds the parts list with a comma before every entry but the first: Hips and Spine give
        // two objects, {"bone": "Hips", "shape": "Box"} and the same for Spine. The mesh's bones
        // are later expected in this order.
        std::string parts;
        for (const std::string& bone : bones)
            parts +=
                (parts.empty() ? "" : ", ") + std::string(R"({"bone": ")") + bone + R"(", "shape": "Box"})";
        // References are paths inside the template, so the names in skelet, rootBone and
        // insideSkins must match the children below. The hat's position and its 10 degree turn are
        // what the tests later look for on the bot's head.
        const std::string text = R"({"name": ")" + name + R"(",
            "components": [{"type": "CharacterSkinItem", "fields": {
                "skinType": ")" + type +
                                 R"(", "skelet": "Skelet",
                "skinMeshes": [{"ref": "Body", "component": "SkinnedMeshRenderer"}],
                "insideSkins": ["Skelet/Hips/Spine/Head/Hat"], "headSize": [0.4, 0.5, 0.4]}}],
            "children": [
                {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "fields": {
                    "rootBone": {"ref": "Skelet/Hips", "component": "Transform"}, "parts": [)" +
                                 parts + R"(]}}]},
                {"name": "Skelet", "children": [{"name": "Hips", "children": [{"name": "Spine", "children": [
                    {"name": "Head", "children": [{"name": "Hat", "transform": {"position": [0, 0.3, 0.05],
                        "rotation": [0, 0, 10]}, "components": [{"type": "MeshRenderer"}]}]}]}]}]}]})";
        auto parsed = content.ParseTemplate(text, "skins/test/" + name + ".json");
        // A fatal assertion cannot be used in a function that returns a value, so a failed parse
        // is only recorded here and null is passed on.
        EXPECT_NE(parsed, nullptr) << name;
        return parsed;
    }

    // A bot whose skeleton is Hips > Spine > Head, all tagged as bones, its
    // default model beside it and an empty holder for skins.
    SkinProvider& MakeBot(std::vector<std::shared_ptr<const Engine::Template>> skins)
    {
        // The position in `characters` is the index ChangeSkin takes, so the order of the argument
        // matters to the tests.
        auto data = std::make_shared<SO::SkinsData>();
        for (auto& skin : skins)
            data->characters.push_back({"", "", skin});
        bot = &CreateObject("Bot");
        model = &CreateObject("Model", bot);
        model->AddComponent<Engine::MeshRenderer>();
        hips = &CreateObject("Hips", bot);
        spine = &CreateObject("Spine", hips);
        head = &CreateObject("Head", spine);
        // The provider considers only transforms with this tag when it matches bones; a bone with
        // the right name but another tag is not found.
        for (Engine::SceneObject* bone : {hips, spine, head})
            bone->SetTag("Body");
        holder = &CreateObject("SkinsHolder", bot);
        auto* provider = bot->AddComponent<SkinProvider>();
        provider->skinsData = data;
        provider->defaultSkin = model;
        provider->root = hips;
        provider->skinsHolder = holder;
        // The connection is kept in the fixture for the length of the test, and every bot made in
        // one test counts into the same `changes`.
        connections.push_back(provider->OnItemChange.Subscribe([this] { ++changes; }));
        return *provider;
    }

    // An unbound bone becomes an empty string instead of being left out, so each name keeps the
    // index of its part.
    std::vector<std::string> BoneNames(const Engine::SkinnedMeshRenderer& mesh)
    {
        std::vector<std::string> names;
        for (const auto& bone : mesh.bones)
            names.push_back(bone ? bone->GetSceneObject().GetName() : "");
        return names;
    }

    // Plain pointers that MakeBot overwrites. They do not notice destruction, so a test that
    // expects an object to go takes a Ref to it beforehand.
    Engine::SceneObject* bot = nullptr;
    Engine::SceneObject* model = nullptr;
    Engine::SceneObject* hips = nullptr;
    Engine::SceneObject* spine = nullptr;
    Engine::SceneObject* head = nullptr;
    Engine::SceneObject* holder = nullptr;
    // MakeBot does not reset this; a test that builds several bots sets it back to zero itself.
    int changes = 0;
    std::vector<Engine::Connection> connections;
};

// The same names as the skeleton MakeBot builds, from the root up, so a mesh made with them binds
// completely and index 2 is the head.
const std::vector<std::string> AllBones = {"Hips", "Spine", "Head"};

// The template's own model is the Capitan: asking for it changes nothing.
TEST_F(SkinProviderTest, CapitanKeepsTheTemplateModel)
{
    // The list does hold a Capitan entry, so nothing happening is due to the type asked for and
    // not to a missing skin.
    SkinProvider& provider =
        MakeBot({SkinTemplate("Capitan", "Capitan", AllBones), SkinTemplate("Woman1", "Woman1", AllBones)});
    provider.ChangeSkinByType(CharacterSkin::Capitan);
    Step();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(provider.CurrentSkin(), nullptr);
    EXPECT_EQ(holder->GetTransform().GetChildCount(), 0);
    EXPECT_FALSE(model->IsDestroyPending());
}

// The first entry of the asked type is put on under the holder: the default
// model goes, the meshes follow the bot's bones, the hat moves onto the bot's
// head keeping its pose there, the skin's own skeleton goes, one event.
TEST_F(SkinProviderTest, AnotherSkinIsBuiltAndBoundToTheBotsSkeleton)
{
    Engine::Ref<Engine::SceneObject> defaultModel = model;
    // Two entries share the type Woman1 but have different names, which shows that the earlier
    // one, at index 1, is chosen.
    SkinProvider& provider =
        MakeBot({SkinTemplate("Cameraman", "Cameraman", AllBones), SkinTemplate("Woman1", "Woman1", AllBones),
                 SkinTemplate("Woman1b", "Woman1", AllBones)});
    // Taken again here because `model` is null until MakeBot has run.
    defaultModel = model;
    provider.ChangeSkinByType(CharacterSkin::Woman1);
    // No Step has run yet, so the event is raised inside the call itself.
    EXPECT_EQ(changes, 1);
    CharacterSkinItem* skin = provider.CurrentSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetName(), "Woman1") << "entry 1, the first Woman1";
    EXPECT_EQ(skin->GetTransform().GetParent(), &holder->GetTransform());
    EXPECT_EQ(skin->HeadSize(), glm::vec3(0.4f, 0.5f, 0.4f));

    // Taken before the Step, while the skeleton can still be reached through the skin; the Ref
    // turns false once the object is destroyed.
    Engine::Ref<Engine::SceneObject> ownSkeleton = skin->skelet;
    Step();
    EXPECT_FALSE(defaultModel) << "the template's model is destroyed";
    EXPECT_FALSE(ownSkeleton) << "the skin's own skeleton is discarded";
    ASSERT_EQ(skin->skinMeshes.size(), 1u);
    Engine::SkinnedMeshRenderer& mesh = *skin->skinMeshes[0];
    EXPECT_EQ(mesh.rootBone.Get(), &hips->GetTransform());
    ASSERT_EQ(mesh.bones.size(), 3u);
    // The bones follow the order of the template's parts and point into the bot's skeleton, not
    // the skin's.
    EXPECT_EQ(mesh.bones[0].Get(), &hips->GetTransform());
    EXPECT_EQ(mesh.bones[1].Get(), &spine->GetTransform());
    EXPECT_EQ(mesh.bones[2].Get(), &head->GetTransform());

    ASSERT_EQ(skin->insideSkins.size(), 1u);
    Engine::SceneObject* hat = skin->insideSkins[0].Get();
    // The hat began below the skin's own skeleton, so it survives only if it is moved out before
    // that skeleton is destroyed.
    ASSERT_NE(hat, nullptr) << "the attachment outlives the skin's skeleton";
    EXPECT_EQ(hat->GetTransform().GetParent(), &head->GetTransform());
    EXPECT_EQ(hat->GetTransform().GetLocalPosition(), glm::vec3(0.0f, 0.3f, 0.05f));
    // The angle is converted from the stored rotation and needs a tolerance, while the local
    // position can be compared exactly.
    EXPECT_NEAR(hat->GetTransform().GetLocalEulerAngles().z, 10.0f, 1e-3f);
    EXPECT_EQ(changes, 1);
}

// Putting on a second skin takes the first one off whole: its meshes, the
// attachments sitting on the bot's bones and its root.
TEST_F(SkinProviderTest, ASecondSkinRemovesTheFirst)
{
    SkinProvider& provider = MakeBot(
        {SkinTemplate("Cameraman", "Cameraman", AllBones), SkinTemplate("Zorbel", "Zorbel", AllBones)});
    provider.ChangeSkinByType(CharacterSkin::Cameraman);
    Step();
    // The hat gets its own Ref because it now hangs under the bot's head, outside the skin's
    // hierarchy; destroying the skin's root alone would leave it behind.
    Engine::Ref<CharacterSkinItem> first = provider.CurrentSkin();
    Engine::Ref<Engine::SkinnedMeshRenderer> firstMesh = first->skinMeshes[0];
    Engine::Ref<Engine::SceneObject> firstHat = first->insideSkins[0];
    ASSERT_TRUE(firstHat);

    // Index 1 is Zorbel, so this also covers replacing a skin that was chosen by type with one
    // chosen by index.
    provider.ChangeSkin(SkinCategory::Character, 1);
    Step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstMesh);
    EXPECT_FALSE(firstHat);
    ASSERT_NE(provider.CurrentSkin(), nullptr);
    EXPECT_EQ(provider.CurrentSkin()->skinType, CharacterSkin::Zorbel);
    EXPECT_EQ(head->GetTransform().GetChildCount(), 1) << "only the new hat";
    EXPECT_EQ(changes, 2);
}

// Bones are matched among the "Body" transforms by name, the last in
// hierarchy order winning; a bone nobody matches stays empty and is reported.
TEST_F(SkinProviderTest, BonesBindByTaggedNameAndMissingOnesAreReported)
{
    SkinProvider& provider = MakeBot({SkinTemplate("Zorbel", "Zorbel", {"Hips", "Spine", "Head", "Tail"})});
    // Spine keeps its name but loses the tag, so it must count as missing just like Tail, which
    // the bot never had.
    spine->SetTag("Untagged");
    // Added under the hips after Spine, so hierarchy order is Hips, Spine, the first Head, then
    // this one.
    Engine::SceneObject& secondHead = CreateObject("Head", hips);
    secondHead.SetTag("Body");

    provider.ChangeSkin(SkinCategory::Character, 0);
    ASSERT_NE(provider.CurrentSkin(), nullptr);
    const Engine::SkinnedMeshRenderer& mesh = *provider.CurrentSkin()->skinMeshes[0];
    // Failed matches leave gaps instead of shortening the list: indices 1 and 3 are empty and Head
    // stays at 2.
    EXPECT_EQ(BoneNames(mesh), (std::vector<std::string>{"Hips", "", "Head", ""}));
    EXPECT_EQ(mesh.bones[2].Get(), &secondHead.GetTransform()) << "the last match wins";
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "no bone 'Spine'"));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "no bone 'Tail'"));
    EXPECT_EQ(changes, 1) << "a partly bound skin is still put on";
}

// An attachment whose bone the bot lacks is left without a parent, its local pose kept.
TEST_F(SkinProviderTest, AnAttachmentWithoutItsBoneIsDetached)
{
    SkinProvider& provider = MakeBot({SkinTemplate("Woman2", "Woman2", AllBones)});
    // Renamed before the skin is put on, so the hat's parent name "Head" has no match among the
    // tagged bones.
    head->SetName("Skull");
    provider.ChangeSkinByType(CharacterSkin::Woman2);
    Step();
    ASSERT_NE(provider.CurrentSkin(), nullptr);
    Engine::SceneObject* hat = provider.CurrentSkin()->insideSkins[0].Get();
    ASSERT_NE(hat, nullptr);
    // The hat must not stay under the skin's skeleton, which is discarded; having no parent keeps
    // it alive.
    EXPECT_EQ(hat->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(hat->GetTransform().GetLocalPosition(), glm::vec3(0.0f, 0.3f, 0.05f));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "no bone 'Head'"));
}

// What cannot be put on leaves the bot as it was.
TEST_F(SkinProviderTest, WhatCannotBePutOnLeavesTheBotAsItWas)
{
    {
        SkinProvider& provider = MakeBot({SkinTemplate("Cameraman", "Cameraman", AllBones)});
        // A type without an entry is refused, unlike an index past the end, which falls back to
        // entry 0 further down.
        provider.ChangeSkinByType(CharacterSkin::Woman1);
        Step();
        EXPECT_EQ(changes, 0) << "no entry of that type";
        EXPECT_FALSE(model->IsDestroyPending());
        DestroyAllObjects();
    }
    {
        // The counter is shared by all the blocks of this test, so each later block starts it
        // again from zero.
        changes = 0;
        SkinProvider& provider = MakeBot({});
        // With an empty list there is no entry 0 to fall back on, so both a plain and a negative
        // index must be refused with a warning.
        provider.ChangeSkin(SkinCategory::Character, 0);
        provider.ChangeSkin(SkinCategory::Character, -1);
        Step();
        EXPECT_EQ(changes, 0) << "no skins at all";
        EXPECT_FALSE(model->IsDestroyPending());
        EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "no skins to put on"));
        DestroyAllObjects();
    }
    {
        changes = 0;
        SkinProvider& provider = MakeBot({SkinTemplate("Cameraman", "Cameraman", AllBones)});
        // The only valid index is 0, so 7 is out of range and selects the first skin.
        provider.ChangeSkin(SkinCategory::Character, 7);
        ASSERT_NE(provider.CurrentSkin(), nullptr);
        EXPECT_EQ(provider.CurrentSkin()->skinType, CharacterSkin::Cameraman) << "past the end: entry 0";
        DestroyAllObjects();
    }
    {
        changes = 0;
        auto plain = content.ParseTemplate(R"({"name": "Plain"})", "skins/test/Plain.json");
        SkinProvider& provider = MakeBot({plain});
        // The template is instantiated under the holder although it has no CharacterSkinItem;
        // without that component there is no current skin and no event, but the instance remains
        // as a child.
        provider.ChangeSkin(SkinCategory::Character, 0);
        EXPECT_EQ(changes, 0) << "no skin item on the template";
        EXPECT_EQ(provider.CurrentSkin(), nullptr);
        EXPECT_EQ(holder->GetTransform().GetChildCount(), 1) << "the instance stays";
    }
}

// Every shipped skin binds every part to the shared rig's bones and moves
// its attachments onto them, with nothing reported.
TEST_F(SkinProviderTest, ShippedSkinsFitTheRig)
{
    auto data = content.LoadAsset<SO::SkinsData>("skins/SkinsData.json");
    ASSERT_NE(data, nullptr);
    // Must list the types in the order of the data file, since the loop index doubles as the skin
    // index. The size check below keeps the two the same length.
    const CharacterSkin order[] = {CharacterSkin::Capitan, CharacterSkin::Cameraman, CharacterSkin::Zorbel,
                                   CharacterSkin::Woman1, CharacterSkin::Woman2};
    ASSERT_EQ(data->characters.size(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i)
    {
        Engine::SceneObject& shipped = CreateObject("Bot");
        Engine::SceneObject* rig = Spawn("templates/characters/Character.json", &shipped.GetTransform());
        ASSERT_NE(rig, nullptr);
        // The provider's root has to be the hips bone; the rig is expected to have it as its first
        // child, and the name check catches a changed layout.
        Engine::SceneObject* rigHips = &rig->GetTransform().GetChild(0)->GetSceneObject();
        ASSERT_EQ(rigHips->GetName(), "Hips");
        auto* provider = shipped.AddComponent<SkinProvider>();
        provider->skinsData = data;
        provider->root = rigHips;
        // The bot itself serves as the holder, and no default model is set, so this also covers
        // putting a skin on without one to remove.
        provider->skinsHolder = &shipped;
        // Whatever spawning the rig logged is dropped, so the warning count below belongs to this
        // skin alone.
        logs.Clear();

        // Asking for the Capitan by type changes nothing, so its skin can only be put on by index.
        if (order[i] == CharacterSkin::Capitan)
            provider->ChangeSkin(SkinCategory::Character, static_cast<int>(i));
        else
            provider->ChangeSkinByType(order[i]);
        Step();

        CharacterSkinItem* skin = provider->CurrentSkin();
        ASSERT_NE(skin, nullptr) << i;
        EXPECT_EQ(skin->skinType, order[i]) << i;
        EXPECT_EQ(logs.Count(Engine::LogLevel::Warning), 0u) << skin->GetName();
        EXPECT_FALSE(skin->skelet) << skin->GetName();
        ASSERT_FALSE(skin->skinMeshes.empty()) << skin->GetName();
        for (const auto& mesh : skin->skinMeshes)
        {
            ASSERT_TRUE(mesh) << skin->GetName();
            // Bones and parts run in parallel; the loop uses one index for both.
            ASSERT_EQ(mesh->bones.size(), mesh->parts.size());
            for (std::size_t p = 0; p < mesh->parts.size(); ++p)
            {
                Engine::Transform* bone = mesh->bones[p].Get();
                ASSERT_NE(bone, nullptr) << skin->GetName() << ": " << mesh->parts[p].bone;
                EXPECT_EQ(bone->GetSceneObject().GetName(), mesh->parts[p].bone);
                EXPECT_EQ(&bone->GetRoot(), &shipped.GetTransform()) << "a bone of the bot's rig";
            }
        }
        ASSERT_FALSE(skin->insideSkins.empty()) << skin->GetName();
        for (const auto& attachment : skin->insideSkins)
        {
            ASSERT_TRUE(attachment) << skin->GetName();
            Engine::Transform* parent = attachment->GetTransform().GetParent();
            ASSERT_NE(parent, nullptr) << skin->GetName();
            // A parent with this tag shows that the attachment was moved onto a bone instead of
            // being left detached.
            EXPECT_TRUE(parent->GetSceneObject().CompareTag("Body")) << attachment->GetName();
        }
        EXPECT_GT(skin->HeadSize().y, 0.2f) << skin->GetName();
        DestroyAllObjects();
    }
}
} // namespace
