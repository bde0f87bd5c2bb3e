#pragma once

namespace Engine
{
template <typename E> struct EnumBuilder;
}

namespace UI
{
// How a mission list draws its entries: compact boxes with a progress
// counter, or lines with the mission text.
enum class MissionsUIFormat
{
    Box = 0,
    WithDescription = 1,
};

// Content writes the format by name ("Box").
void Describe(Engine::EnumBuilder<MissionsUIFormat>& type);
} // namespace UI
