/*
 * Implements the scalar, angle, vector and quaternion helpers, largely by building on one another.
 * Angle functions all reduce to Repeat, which wraps into one turn; the shortest signed turn from
 * DeltaAngle then drives interpolation and stepping. Rotation builders return the identity when
 * given a zero direction, and quaternion blending flips one input's sign when needed to take the
 * shorter arc.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine::Math
{
float Clamp(float value, float min, float max)
{
    // The lower bound is applied last, so it wins if the bounds are swapped: Clamp(5, 10, 0) gives
    // 10.
    return std::max(min, std::min(max, value));
}
float Clamp01(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t)
{
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value)
{
    if (a == b)
        return 0.0f;
    // A descending range works too, as both signs cancel: InverseLerp(10, 0, 2.5) is -7.5 / -10 =
    // 0.75.
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b)
{
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The tolerance grows with the larger magnitude: 0.001 at 1000, but never less than 1e-6,
    // which governs below 1.
    return std::fabs(b - a) <= std::max(1e-6f * scale, 1e-6f);
}

float Repeat(float t, float length)
{
    if (length <= 0.0f)
        return 0.0f;
    // floor rounds down rather than towards zero, so negative input wraps upwards: Repeat(-30,
    // 360) is -30 + 360 = 330.
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length (Repeat(-1e-9, 360)); that is 0.
    if (r >= length || r < 0.0f)
        r = 0.0f;
    return r;
}

float PingPong(float t, float length)
{
    if (length <= 0.0f)
        return 0.0f;
    const float r = Repeat(t, length * 2.0f);
    // Folds a double-length cycle about its middle: PingPong(7, 5) is 5 - |7 - 5| = 3.
    return length - std::fabs(r - length);
}

float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    // This cubic has zero slope at 0 and 1, so the blend eases in and out; t = 0.25 becomes
    // 0.15625.
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

float NormalizeAngle360(float degrees)
{
    return Repeat(degrees, 360.0f);
}

float NormalizeAngle(float degrees)
{
    const float r = NormalizeAngle360(degrees);
    // 270 becomes -90, while exactly 180 stays positive.
    return r > 180.0f ? r - 360.0f : r;
}

float DeltaAngle(float current, float target)
{
    return NormalizeAngle(target - current);
}

float LerpAngle(float a, float b, float t)
{
    // The result isn't wrapped: LerpAngle(350, 10, 0.5) is 350 + 20 * 0.5 = 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta)
{
    const float delta = DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta)
        return target;
    // Steps towards current + delta, not target, so the short way round is taken: from 350 to 10
    // by 5, the goal is 370 and the result 355.
    return MoveTowards(current, current + delta, maxDelta);
}

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t)
{
    return a + (b - a) * Clamp01(t);
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance)
{
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistance || distance < Epsilon)
        return target;
    return current + delta / distance * maxDistance;
}

bool Approximately(glm::vec3 a, glm::vec3 b, float tolerance)
{
    return glm::length(a - b) <= tolerance;
}

glm::vec3 SafeNormalize(glm::vec3 v)
{
    const float length = glm::length(v);
    return length < Epsilon ? glm::vec3(0.0f) : v / length;
}

float Angle(glm::vec3 from, glm::vec3 to)
{
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-12f)
        return 0.0f;
    // Rounding can push the cosine slightly beyond 1, where acos would return NaN.
    return std::acos(Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f)) * Rad2Deg;
}

float SignedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis)
{
    const float unsignedAngle = Angle(from, to);
    // The axis only chooses the sign; the size is still the full angle between the vectors, not
    // one measured in the plane across the axis. Forward to Right around Up gives +90, matching
    // positive yaw.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

glm::vec3 ProjectOnPlane(glm::vec3 v, glm::vec3 planeNormal)
{
    const float sqrLength = glm::dot(planeNormal, planeNormal);
    if (sqrLength < 1e-12f)
        return v;
    // Dividing by the squared length lets the normal have any non-zero scale.
    return v - planeNormal * (glm::dot(v, planeNormal) / sqrLength);
}

glm::quat AngleAxis(float degrees, glm::vec3 axis)
{
    const glm::vec3 unit = SafeNormalize(axis);
    if (unit == glm::vec3(0.0f))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(degrees * Deg2Rad, unit);
}

glm::quat Euler(float pitch, float yaw, float roll)
{
    return AngleAxis(yaw, Up) * AngleAxis(pitch, Right) * AngleAxis(roll, Forward);
}

glm::quat Euler(glm::vec3 degrees)
{
    return Euler(degrees.x, degrees.y, degrees.z);
}

glm::vec3 ToEuler(glm::quat q)
{
    // For R = Ry * Rx * Rz the forward column is (cx sy, -sx, cx cy) and the
    // y row holds (cx sz, cx cz, -sx); glm matrices index [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // atan2 rather than asin: asin loses most of its precision near +-90.
    const float cosPitch = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    const float pitch = std::atan2(-m[2][1], cosPitch);
    float yaw;
    float roll;
    if (cosPitch > 1e-5f)
    {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Looking straight up or down yaw and roll turn about the same axis;
        // put it all in yaw, read from the right column.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    return {NormalizeAngle360(pitch * Rad2Deg), NormalizeAngle360(yaw * Rad2Deg),
            NormalizeAngle360(roll * Rad2Deg)};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up)
{
    const glm::vec3 f = SafeNormalize(forward);
    if (f == glm::vec3(0.0f))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The order up x forward gives +x for the default axes; swapping the operands would mirror the
    // basis.
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-5f)
    {
        // Forward along up: any right works; take world x (or z when forward
        // is itself along x) so that straight up reads as pitch -90, yaw 0.
        const glm::vec3 hint = std::fabs(f.x) < 0.9f ? Right : Forward;
        // Removing the part of the hint along f leaves a vector perpendicular to it, which the
        // normalisation below needs to be non-zero. A zero up vector also ends here.
        r = hint - f * glm::dot(hint, f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat FromToRotation(glm::vec3 from, glm::vec3 to)
{
    const glm::vec3 a = SafeNormalize(from);
    const glm::vec3 b = SafeNormalize(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f))
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float d = glm::dot(a, b);
    // For opposite directions 1 + d and the cross product both vanish, so a half turn about some
    // axis perpendicular to a is built instead.
    if (d < -0.99999f)
    {
        glm::vec3 axis = glm::cross(Right, a);
        // Right gives no axis when a itself lies along x.
        if (glm::length(axis) < 1e-5f)
            axis = glm::cross(Up, a);
        return glm::angleAxis(Pi, glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(a, b);
    // (1 + cos, sin * axis) is parallel to the half-angle quaternion, so normalising avoids any
    // trigonometry. At 90 degrees, (1, axis) scales to cos 45 and sin 45.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat Nlerp(glm::quat a, glm::quat b, float t)
{
    t = Clamp01(t);
    // q and -q are the same orientation; a negative dot means the other sign is nearer.
    if (glm::dot(a, b) < 0.0f)
        b = -b;
    const glm::quat q = a * (1.0f - t) + b * t;
    const float length = glm::length(q);
    return length < Epsilon ? a : q / length;
}

glm::quat Slerp(glm::quat a, glm::quat b, float t)
{
    t = Clamp01(t);
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f)
    {
        b = -b;
        cosTheta = -cosTheta;
    }
    // Nearly the same orientation: sin(theta) vanishes, lerp is exact enough.
    if (cosTheta > 0.9995f)
        return Nlerp(a, b, t);
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1; between them the turn runs at
    // constant angular speed.
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return glm::normalize(a * wa + b * wb);
}

float Angle(glm::quat a, glm::quat b)
{
    // acos of a dot product near 1 is too coarse for small angles; the
    // half-angle between the two unit 4-vectors is stable everywhere.
    a = glm::normalize(a);
    b = glm::normalize(b);
    if (glm::dot(a, b) < 0.0f)
        b = -b;
    // The unit 4-vectors lie half the rotation angle apart, and atan2 halves that again, hence the
    // factor 4: a 90 degree turn gives 22.5 * 4.
    return 4.0f * std::atan2(glm::length(a - b), glm::length(a + b)) * Rad2Deg;
}

glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees)
{
    const float angle = Angle(from, to);
    if (angle < 1e-4f)
        return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit doesn't turn away,
    // because Slerp clamps t to 0.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

bool Approximately(glm::quat a, glm::quat b, float toleranceDegrees)
{
    return Angle(a, b) <= toleranceDegrees;
}
} // namespace Engine::Math
