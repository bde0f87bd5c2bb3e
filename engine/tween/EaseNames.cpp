/*
 * Registers the eases with the content type system in one chained builder call that pairs each
 * enumerator with its text.
 */
#include "engine/content/TypeRegistry.h"
#include "engine/tween/Ease.h"

namespace Engine
{
void Describe(EnumBuilder<Ease>& type)
{
    // The strings are written by hand, so an enumerator added to Ease needs its own entry here,
    // and changing a string changes the name content must use.
    type.Name("Ease")
        .Value("Linear", Ease::Linear)
        .Value("InSine", Ease::InSine)
        .Value("OutSine", Ease::OutSine)
        .Value("InOutSine", Ease::InOutSine)
        .Value("InQuad", Ease::InQuad)
        .Value("OutQuad", Ease::OutQuad)
        .Value("InOutQuad", Ease::InOutQuad)
        .Value("InCubic", Ease::InCubic)
        .Value("OutCubic", Ease::OutCubic)
        .Value("InOutCubic", Ease::InOutCubic)
        .Value("InBack", Ease::InBack)
        .Value("OutBack", Ease::OutBack)
        .Value("InOutBack", Ease::InOutBack)
        .Value("InBounce", Ease::InBounce)
        .Value("OutBounce", Ease::OutBounce)
        .Value("InOutBounce", Ease::InOutBounce)
        .Value("InElastic", Ease::InElastic)
        .Value("OutElastic", Ease::OutElastic);
}
} // namespace Engine
