/*
 * Turns a requested skin type or index into an entry of skinsData, builds that entry's template
 * and makes it the current skin. ChangeSkinByType looks up the index and hands it to ChangeSkin,
 * which does the work. There the old look comes off first, then the new one is built, bound to the
 * hips and announced through OnItemChange.
 */
#include "game/bots/SkinProvider.h"

#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Transform.h"

namespace Entities
{
namespace
{
// The skin type of the CharacterSkinItem at a template's root, if it has one.
const Skins::CharacterSkinItem* RootSkinItem(const Engine::Template& skin)
{
    // Only node 0, the template's root, is looked at. The returned pointer refers to the
    // template's own prototype, so it must not be kept beyond the template's life.
    for (const Engine::Template::ComponentProto& proto : skin.Components())
        if (proto.node == 0)
            if (auto* item = dynamic_cast<const Skins::CharacterSkinItem*>(proto.prototype.get()))
                return item;
    return nullptr;
}
} // namespace

// Climbs from the hips, starting with the hips object itself, to see whether model carries the
// skeleton. If it does, destroying it would take the bones along; if not, it is a separate object
// and can go entirely.
void SkinProvider::TakeOffDefault(Engine::SceneObject& model, const Engine::SceneObject& hips)
{
    // The shared rig wears its look on the object that also carries the
    // skeleton and the animator: only the look comes off then.
    for (const Engine::Transform* t = &hips.GetTransform(); t; t = t->GetParent())
        if (&t->GetSceneObject() == &model)
        {
            for (Engine::SkinnedMeshRenderer* look : model.GetComponents<Engine::SkinnedMeshRenderer>())
                look->SetEnabled(false);
            return;
        }
    GetEngine().Destroy(model);
}

void SkinProvider::Describe(Engine::TypeBuilder<SkinProvider>& type)
{
    type.Name("SkinProvider")
        .Field("skinsData", &SkinProvider::skinsData)
        .Field("defaultSkin", &SkinProvider::defaultSkin)
        .Field("root", &SkinProvider::root)
        .Field("skinsHolder", &SkinProvider::skinsHolder);
}

void SkinProvider::ChangeSkinByType(Skins::CharacterSkin characterSkin)
{
    if (characterSkin == _defaultSkin)
        return;
    if (!skinsData)
    {
        Engine::Log::Warning("skin provider of '{}' has no skins data", GetName());
        return;
    }
    const auto& entries = skinsData->characters;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (!entries[i].prefab)
            continue;
        const Skins::CharacterSkinItem* item = RootSkinItem(*entries[i].prefab);
        // Entries are matched by the type in their template, not by position. The first match
        // wins, and without a match the bot stays as it is.
        if (item && item->skinType == characterSkin)
        {
            ChangeSkin(Skins::SkinCategory::Character, static_cast<int>(i));
            return;
        }
    }
}

void SkinProvider::ChangeSkin(Skins::SkinCategory category, int index)
{
    if (category != Skins::SkinCategory::Character)
        return;
    // Check what is to be put on before taking anything off, so a bad entry
    // leaves the bot dressed as it was.
    if (!skinsData || skinsData->characters.empty())
    {
        Engine::Log::Warning("skin provider of '{}' has no skins to put on", GetName());
        return;
    }
    if (index < 0)
    {
        Engine::Log::Warning("skin provider of '{}': no skin at index {}", GetName(), index);
        return;
    }
    const auto& entries = skinsData->characters;
    // A negative index was refused above, but one past the end falls back to the first entry: with
    // 4 entries, index 6 uses entry 0.
    const Skins::SkinItemData& entry = static_cast<std::size_t>(index) < entries.size()
                                           ? entries[static_cast<std::size_t>(index)]
                                           : entries[0];
    if (!entry.prefab)
    {
        Engine::Log::Warning("skin provider of '{}': skin entry {} has no template", GetName(), index);
        return;
    }
    Engine::SceneObject* hips = root.Get();
    if (!hips)
    {
        Engine::Log::Warning("skin provider of '{}' has no skeleton root to bind skins to", GetName());
        return;
    }

    Engine::Engine& engine = GetEngine();
    if (Engine::SceneObject* model = defaultSkin.Get())
        TakeOffDefault(*model, *hips);
    if (Skins::CharacterSkinItem* current = _currentSkin.Get())
        current->DestroyItems();

    // Without a skinsHolder the skin is built under this object.
    Engine::Transform* holder = skinsHolder ? &skinsHolder->GetTransform() : &GetTransform();
    Engine::SceneObject* instance = entry.prefab->Instantiate(engine, holder);
    auto* item = instance ? instance->GetComponent<Skins::CharacterSkinItem>() : nullptr;
    if (!item)
        return;
    _currentSkin = item;
    // The meshes are bound before the event goes out, so a listener that reads CurrentSkin finds
    // the new look already set up.
    item->Setup(*hips);
    OnItemChange.Raise();
}
} // namespace Entities
