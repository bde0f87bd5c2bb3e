#pragma once

#include <string>

namespace Korrin::KorrinToolKit::Runtime
{
// The consent window's template and the privacy policy link. Nothing in the
// game shows that window; the record is kept so the asset stays complete.
struct UserConcentSettings
{
    std::string _concentWindow;
    std::string _privacyPolicyLink;
};
} // namespace Korrin::KorrinToolKit::Runtime
