/*
 * Clamps the fill amount, so 1.5 is stored as 1.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace Engine
{
void Image::SetFillAmount(float amount)
{
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

} // namespace Engine
