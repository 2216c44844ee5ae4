#pragma once

// The GLSL of the planet material: colour from a biome × elevation texture, lit per face.
namespace aero::detail {

inline constexpr const char* kPlanetVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec3 vWorld;
flat out float vElevation;
flat out float vBiome;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vElevation = length(aPosition);
    vBiome = aUv.x;
    gl_Position = uViewProjection * world;
}
)";

// The face normal comes from the screen-space slope of the surface, and elevation and biome are
// taken from one corner, so every triangle is one flat colour (the low-poly look) whatever
// normals the mesh carries. The texture is sampled at texel
// centres: elevation 0 and 1 land on the first and last columns, biome 0 and 1 on the first and
// last rows, and the rows in between blend as the biome coordinate does.
inline constexpr const char* kPlanetFragmentShader = R"(#version 330 core
in vec3 vWorld;
flat in float vElevation;
flat in float vBiome;
uniform sampler2D _texture;
uniform vec4 _elevationMinMax;
uniform vec2 uTextureSize;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
out vec4 fragColor;
void main() {
    vec3 normal = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(normal, uCameraPosition - vWorld) < 0.0) normal = -normal;
    float range = max(_elevationMinMax.y - _elevationMinMax.x, 1e-6);
    float height = clamp((vElevation - _elevationMinMax.x) / range, 0.0, 1.0);
    vec2 texel = vec2(height, clamp(vBiome, 0.0, 1.0)) * (uTextureSize - 1.0) + 0.5;
    vec4 color = texture(_texture, texel / uTextureSize);
    vec3 light = vec3(0.38, 0.44, 0.58) +
                 vec3(1.0, 0.92, 0.78) * max(dot(normal, uSunDirection), 0.0) * 0.8;
    fragColor = vec4(color.rgb * light, 1.0);
}
)";

}  // namespace aero::detail
