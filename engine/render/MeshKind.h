#pragma once

namespace Engine
{
template <typename E> struct EnumBuilder;
// The procedural shapes the renderer knows. Each is unit sized (a 1x1x1 box,
// a sphere of diameter 1, a capsule 1 wide and 2 tall along y, a cylinder 1
// wide and 1 tall) and scaled by its object's transform.
enum class MeshKind
{
    Box,
    Sphere,
    Capsule,
    Cylinder,
    Plane,
    Cone,
    Car,
    Barrel,
    Quad,
};
void Describe(EnumBuilder<MeshKind>& type);

} // namespace Engine
