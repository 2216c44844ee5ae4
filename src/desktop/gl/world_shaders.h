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
