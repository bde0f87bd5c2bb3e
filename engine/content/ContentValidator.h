#pragma once

#include "engine/content/ContentError.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace Engine
{
class Template;
class TypeRegistry;

// A rule of the content beyond what loading catches (what the game expects
// of its own templates); it adds what it finds to `errors`.
using TemplateCheck = std::function<void(const Template&, ContentErrors& errors)>;

// Checks a whole content directory without playing: build.json, every scene
// it lists, and every other JSON file below the directory. A file with a
// top-level "type" is a data asset of that type; a file under scenes/ is a
// scene; a file that reads as an object node (name, components, children or
// template) is a template; other JSON files (key files, SDK settings samples)
// are not ours to check. Returns every error found, in file order.
ContentErrors ValidateContent(const std::filesystem::path& directory);
ContentErrors ValidateContent(const std::filesystem::path& directory, const TypeRegistry& registry);
// As above, and every template and scene that loads is also put to the checks.
ContentErrors ValidateContent(const std::filesystem::path& directory, const TypeRegistry& registry,
                              const std::vector<TemplateCheck>& checks);
} // namespace Engine
