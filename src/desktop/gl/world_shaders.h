#pragma once

// The GLSL of the 3D renderer: lit, fogged meshes and soft camera-facing effects.
namespace aero::detail {

// Light and fog are worked out per vertex: software GL (the 2-core target) spends its time per
// pixel, and flat-shaded meshes carry a normal per face corner, so the result is the same.
inline constexpr const char* kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform vec4 uTint;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uSunDirection;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(transpose(inverse(mat3(uModel))) * aNormal);
    if (dot(normal, uCameraPosition - world.xyz) < 0.0) normal = -normal;
    vec3 light = vec3(0.40, 0.47, 0.60) +
                 vec3(1.0, 0.90, 0.74) * max(dot(normal, uSunDirection), 0.0) * 0.75;
    vec4 color = aColor * uTint;
    float distance = length(world.xyz - uCameraPosition);
    float fog = clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    vColor = vec4(mix(color.rgb * light, uFogColor, fog * fog * 0.85), color.a);
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The sky behind a perspective view: each corner of the screen carries its view ray, and the
// colour runs from a warm haze at the horizon to blue overhead.
inline constexpr const char* kSkyVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aRay;
out vec3 vRay;
void main() {
    vRay = aRay;
    gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

// Soft clouds lie on a high flat layer: where the ray meets it, a few overlapping round lumps
// give each cloud its shape, thinning out towards the horizon.
inline constexpr const char* kSkyFragmentShader = R"(#version 330 core
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
float Lumps(vec2 p) {
    vec2 cell = floor(p);
    vec2 f = p - cell;
    float h = fract(sin(dot(cell, vec2(127.1, 311.7))) * 43758.5453);
    vec2 c = vec2(0.3 + 0.4 * h, 0.3 + 0.4 * fract(h * 7.31));
    float r = 0.18 + 0.2 * fract(h * 3.17);
    return h < 0.55 ? 1.0 - smoothstep(r * 0.4, r, length(f - c)) : 0.0;
}
void main() {
    vec3 ray = normalize(vRay);
    float up = ray.y;
    float t = pow(clamp(up, 0.0, 1.0), 0.4);
    vec3 sky = mix(uHorizon, uZenith, t);
    if (up > 0.02) {
        vec2 layer = ray.xz / up * 0.22;
        float cover = max(Lumps(layer), 0.8 * Lumps(layer * 1.7 + vec2(3.1, 1.7)));
        float fade = smoothstep(0.03, 0.25, up);
        sky = mix(sky, vec3(1.0, 0.98, 0.95), cover * fade * 0.85);
    }
    fragColor = vec4(sky, 1.0);
}
)";

// Fog over distance, worked out per vertex: sprites and ribbons are small, so the result is the
// same, and software GL spends its time per pixel.
#define AERO_EFFECT_FOG                                                                          \
    "uniform vec3 uCameraPosition;\n"                                                            \
    "uniform vec2 uFogRange;\n"                                                                  \
    "out float vFog;\n"                                                                          \
    "float FogAt(vec3 world) {\n"                                                                \
    "    float distance = length(world - uCameraPosition);\n"                                    \
    "    float fog = clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);\n" \
    "    return fog * fog * 0.85;\n"                                                             \
    "}\n"

// Trails: ribbon vertices built on the CPU; uv.x sits on the spine so only the distance across
// shapes the ribbon.
inline constexpr const char* kTrailVertexShader = "#version 330 core\n" AERO_EFFECT_FOG R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aAcross;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vFog = FogAt(aPosition);
    vColor = aColor;
    vUv = vec2(0.5, aAcross);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Particles: one instance per particle (centre, size, colour), drawn as a four-corner strip that
// faces the camera.
inline constexpr const char* kParticleVertexShader = "#version 330 core\n" AERO_EFFECT_FOG R"(
layout(location = 0) in vec4 aCenterSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    float radius = aCenterSize.w * 0.5;
    vec3 world = aCenterSize.xyz + (uRight * (corner.x * 2.0 - 1.0) +
                                    uUp * (corner.y * 2.0 - 1.0)) * radius;
    vFog = FogAt(aCenterSize.xyz);
    vColor = aColor;
    vUv = corner;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

#undef AERO_EFFECT_FOG

// The shape comes from the distance to the quad's centre (a ribbon keeps uv.x at the centre, so
// only its distance across counts); beyond the rim the shape is zero, which blends to nothing.
// Additive output is premultiplied and drawn with ONE, ONE, with a white-hot core so that flashes
// read as light rather than as coloured discs.
inline constexpr const char* kEffectFragmentShader = R"(#version 330 core
in float vFog;
in vec4 vColor;
in vec2 vUv;
uniform vec3 uFogColor;
uniform int uAdditive;
uniform float uHardness;
out vec4 fragColor;
void main() {
    float d = length(vUv * 2.0 - 1.0);
    float shape = 1.0 - smoothstep(uHardness, 1.0, d);
    if (uAdditive != 0) {
        float core = shape * shape * shape;
        vec3 light = vColor.rgb * shape * 1.35 + vec3(core * 0.55);
        fragColor = vec4(light * vColor.a * (1.0 - vFog), 1.0);
    } else {
        fragColor = vec4(mix(vColor.rgb, uFogColor, vFog), vColor.a * shape);
    }
}
)";

}  // namespace aero::detail
