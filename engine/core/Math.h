#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The engine's space and angle conventions on top of glm, as free functions in
// Engine::Math:
// - left-handed: x right, y up, z forward; angles in degrees;
// - Euler (x, y, z) is pitch, yaw, roll, applied roll first, then pitch, then
//   yaw (q = qy * qx * qz); positive pitch turns forward down, positive yaw
//   turns forward towards +x;
// - Euler angles read back from an orientation lie in [0, 360).
// glm's own rotation functions work in radians and know nothing of this, so
// engine and game code rotate through these helpers.
namespace Engine::Math
{
inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-6f;

inline constexpr glm::vec3 Right{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 Forward{0.0f, 0.0f, 1.0f};

// --- scalars ---
float Clamp(float value, float min, float max);
float Clamp01(float value);
// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Moves current towards target by at most maxDelta, never overshooting.
float MoveTowards(float current, float target, float maxDelta);
// Equal within a relative tolerance (and a small absolute one near zero).
bool Approximately(float a, float b);
// t wrapped into [0, length).
float Repeat(float t, float length);
// t bounced between 0 and length.
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);

// --- angles (degrees) ---
// The angle in (-180, 180].
float NormalizeAngle(float degrees);
// The angle in [0, 360).
float NormalizeAngle360(float degrees);
// Shortest signed turn from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

// --- vectors ---
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t);
glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance);
bool Approximately(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f);
// Unsigned angle between two directions in degrees, [0, 180]; 0 if either is zero.
float Angle(glm::vec3 from, glm::vec3 to);
// Angle from `from` to `to` seen around `axis`, in (-180, 180].
float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);
// Unit vector, or zero for a (near) zero vector.
glm::vec3 SafeNormalize(glm::vec3 v);
glm::vec3 ProjectOnPlane(glm::vec3 v, glm::vec3 planeNormal);

// --- rotations ---
glm::quat Euler(float pitch, float yaw, float roll);
glm::quat Euler(glm::vec3 degrees);
// The Euler angles of q, each in [0, 360). Pitch is read in [-90, 90] (as
// [270, 360) + [0, 90]); at straight up or down the roll reads 0.
glm::vec3 ToEuler(glm::quat q);
glm::quat AngleAxis(float degrees, glm::vec3 axis);
// The rotation that puts +z on forward with +y as close to up as possible.
// A zero forward gives the identity; a forward parallel to up still gives a
// valid rotation.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = Up);
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);
// Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
glm::quat Nlerp(glm::quat a, glm::quat b, float t);
// Spherical interpolation along the shorter arc, t clamped to [0, 1].
glm::quat Slerp(glm::quat a, glm::quat b, float t);
// Turns from towards to by at most maxDegrees.
glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees);
// Angle between two orientations in degrees, [0, 180].
float Angle(glm::quat a, glm::quat b);
bool Approximately(glm::quat a, glm::quat b, float toleranceDegrees = 0.01f);
} // namespace Engine::Math
