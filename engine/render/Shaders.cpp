/*
 * Holds the GLSL bodies of four vertex and fragment pairs: instanced meshes, the sky, world
 * sprites and the UI. Varyings link the two stages by name, so an out and its matching in must be
 * changed together. Attribute locations are fixed numbers that the vertex layout has to follow.
 */
#include "engine/render/Shaders.h"

namespace Engine::Shaders
{
// The iModel vectors are the columns of the model matrix, passed as attributes so that each
// instance can bring its own. The world position is handed on because the fragment stage derives
// the normal, the eye distance and the fog from it.
const char* const MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 iModel0;
layout(location = 2) in vec4 iModel1;
layout(location = 3) in vec4 iModel2;
layout(location = 4) in vec4 iModel3;
layout(location = 5) in vec4 iColor;
layout(location = 6) in float iLit;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
out float vLit;
void main()
{
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = iColor;
    vLit = iLit;
    gl_Position = uViewProjection * world;
}
)";

// The derivative normal can point either way, so it is flipped towards the eye before lighting.
// vLit blends from the plain colour at 0 to the lit one at 1. Fog is squared: with uFogRange (40,
// 220), a point 130 units away gets 0.5 * 0.5, a quarter of the fog colour. The 0.001 floor
// prevents a division by zero when both ends are equal.
const char* const MeshFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in float vLit;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uEye;
out vec4 fragColor;
void main()
{
    // Face normal from the screen-space derivatives: flat shading without
    // per-face normals in the meshes.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toEye = uEye - vWorld;
    if (dot(n, toEye) < 0.0)
        n = -n;
    float diffuse = max(dot(n, -uSunDirection), 0.0);
    // A little light from the sky on faces turned up keeps shadowed sides readable.
    float skyLight = 0.15 * max(n.y, 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uSunColor * diffuse + skyLight);
    vec3 color = mix(vColor.rgb, lit, vLit);
    float fog = clamp((length(toEye) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog * fog), vColor.a);
}
)";

const char* const SkyVertex = R"(
out vec2 vNdc;
void main()
{
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// Subtracting the unprojected near point from the far one leaves a pure view direction. It is
// rotated before the sun is compared, so the glow turns with the sky. Exponents below 1 leave the
// horizon colour quickly: dir.y 0.25 is already about 0.47 of the way to uTop.
const char* const SkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform float uRotation;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSun;
uniform vec3 uSunDirection;
out vec4 fragColor;
void main()
{
    vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    // The sky turns about the vertical axis with its rotation.
    float a = radians(uRotation);
    dir = vec3(cos(a) * dir.x - sin(a) * dir.z, dir.y, sin(a) * dir.x + cos(a) * dir.z);
    vec3 color;
    if (dir.y >= 0.0)
        color = mix(uHorizon, uTop, pow(dir.y, 0.55));
    else
        color = mix(uHorizon, uGround, pow(-dir.y, 0.35));
    vec3 toSun = normalize(-uSunDirection);
    float sun = max(dot(dir, toSun), 0.0);
    color += uSun * (pow(sun, 400.0) * 1.5 + pow(sun, 8.0) * 0.25);
    // Warmer towards the sun's side of the horizon, cooler away from it.
    float side = dot(normalize(vec2(dir.x, dir.z) + 1e-5), normalize(vec2(toSun.x, toSun.z) + 1e-5));
    color *= mix(vec3(0.93, 0.96, 1.04), vec3(1.05, 1.0, 0.93), side * 0.5 + 0.5);
    fragColor = vec4(color, 1.0);
}
)";

const char* const SpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Discarded texels write no depth either, so the empty corners of a quad cannot hide what is drawn
// behind them later.
const char* const SpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main()
{
    vec4 c = texture(uAtlas, vUv) * vColor;
    if (c.a <= 0.002)
        discard;
    fragColor = c;
}
)";

// Converts pixels to clip space with y up: on an 800 x 600 uScreen, (0, 0) is the bottom left
// corner and (400, 300) the centre.
const char* const UiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const UiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main()
{
    fragColor = texture(uAtlas, vUv) * vColor;
}
)";
} // namespace Engine::Shaders
