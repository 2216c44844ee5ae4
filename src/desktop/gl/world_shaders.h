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

inline constexpr const char* kEffectVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The shape comes from the distance to the quad's centre (a ribbon keeps uv.x at the centre, so
// only its distance across counts). Additive output is premultiplied and drawn with ONE, ONE, with
// a white-hot core so that flashes read as light rather than as coloured discs.
inline constexpr const char* kEffectFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uAdditive;
uniform float uHardness;
out vec4 fragColor;
void main() {
    float d = length(vUv * 2.0 - 1.0);
    if (d >= 1.0) discard;
    float shape = 1.0 - smoothstep(uHardness, 1.0, d);
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    fog = fog * fog * 0.85;
    if (uAdditive != 0) {
        float core = shape * shape * shape;
        vec3 light = vColor.rgb * shape * 1.35 + vec3(core * 0.55);
        fragColor = vec4(light * vColor.a * (1.0 - fog), 1.0);
    } else {
        fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a * shape);
    }
}
)";

}  // namespace aero::detail
