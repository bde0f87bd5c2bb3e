/*
 * Declares the component, record and asset types that the content tests name in their JSON, and
 * the helpers for writing that JSON and reading errors back. Each type lists its loadable fields
 * in a static Describe, or a free one for the enum; a member left out there cannot be set from
 * content. A ContentDir owns its directory on disk from construction to destruction, and its
 * databases read from that directory.
 */
#pragma once

#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Small component and asset types that exercise every kind of field.
namespace ContentFixture
{
enum class Team
{
    Red,
    Blue,
};
void Describe(Engine::EnumBuilder<Team>& type);

// Used through shared_ptr, so a field of this type takes the path of an asset file or an object
// written in place.
struct Item
{
    std::string title;
    int cost = 0;
    glm::vec4 colour{1.0f};
    static void Describe(Engine::TypeBuilder<Item>& type);
};

// Held by value inside Health, so content writes it as a nested object and no file is involved.
struct Stats
{
    float armour = 0.0f;
    Team team = Team::Red;
    std::vector<int> drops;
    static void Describe(Engine::TypeBuilder<Stats>& type);
};

struct Catalogue
{
    std::vector<std::shared_ptr<Item>> items;
    float discount = 0.0f;
    static void Describe(Engine::TypeBuilder<Catalogue>& type);
};

class Health : public Engine::Component
{
public:
    float health = 100.0f;
    Stats stats;
    // Counts OnCreate calls. It is not a described field, so content cannot set it.
    int created = 0;
    void OnCreate() override { ++created; }
    static void Describe(Engine::TypeBuilder<Health>& type);
};

// A record that holds a reference, to check remapping inside records and lists.
struct Link
{
    Engine::Ref<Engine::SceneObject> object;
    std::string label;
    static void Describe(Engine::TypeBuilder<Link>& type);
};

// Holds one reference of each kind: to an object, to a component, to a transform, in a list, and
// inside a list of records.
class Pointer : public Engine::Component
{
public:
    Engine::Ref<Engine::SceneObject> target;
    Engine::Ref<Health> health;
    Engine::Ref<Engine::Transform> anchor;
    std::vector<Engine::Ref<Health>> list;
    std::vector<Link> links;
    // What the references read when OnCreate ran.
    bool healthSetAtCreate = false;
    // Stays false both when health was unset at that moment and when OnCreate has not run yet, as
    // on an inactive object.
    void OnCreate() override { healthSetAtCreate = static_cast<bool>(health); }
    static void Describe(Engine::TypeBuilder<Pointer>& type);
};

class Gun : public Engine::Component
{
public:
    std::shared_ptr<Item> item;
    // Names a template file, not a live object. Loading requires a Health on that template's root.
    Engine::TemplateRef<Health> bullet;
    glm::vec2 spread{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    // glm takes w first, so this is the identity rotation.
    glm::quat aim{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Rect area;
    bool automatic = false;
    std::string label;
    static void Describe(Engine::TypeBuilder<Gun>& type);
};

// Derived type: inherits Health's fields through Base.
class BossHealth : public Health
{
public:
    float rage = 0.0f;
    static void Describe(Engine::TypeBuilder<BossHealth>& type);
};

// Has to run before content that names these types is loaded. Tests without a ContentDir call it
// themselves.
void Register();
} // namespace ContentFixture

// A fresh content directory per test, written file by file.
class ContentDir
{
public:
    ContentDir();
    ~ContentDir();
    // The destructor deletes the directory, so a copy would remove it while the other object still
    // used it.
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    void Write(const std::string& path, const std::string& text) const;
    void Remove(const std::string& path) const;
    const std::filesystem::path& Path() const { return _path; }
    std::shared_ptr<Engine::ContentDatabase> Database(bool logErrors = false) const;

private:
    std::filesystem::path _path;
};

// Turns errors into "file: pointer: message" texts in the same order, so a test can compare the
// whole list at once.
std::vector<std::string> ErrorTexts(const Engine::ContentErrors& errors);
