/*
 * Keeps a material's property values in four maps, one per kind, so a float and a colour may share
 * a name without clashing. Setters insert or overwrite; getters go through Lookup, which supplies
 * a default for a missing name and adds no entry.
 */
#include "engine/render/material.h"

namespace aero {

namespace {

template <class Map, class Value>
Value Lookup(const Map& map, std::string_view name, Value fallback) {
    // The maps' std::less<> comparator lets find take the string_view directly, without building a
    // std::string.
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

Material::Material(std::string shaderName, std::string name)
    : shader(std::move(shaderName)), name_(std::move(name)) {}

void Material::SetFloat(std::string name, float value) {
    floats_[std::move(name)] = value;
}

void Material::SetVector(std::string name, Vector4 value) {
    vectors_[std::move(name)] = value;
}

void Material::SetColor(std::string name, Color value) {
    colors_[std::move(name)] = value;
}

void Material::SetTexture(std::string name, std::shared_ptr<Texture2D> texture) {
    if (!texture) {
        // Erasing, rather than storing null, makes HasProperty report the texture as absent.
        textures_.erase(name);
        return;
    }
    textures_[std::move(name)] = std::move(texture);
}

float Material::GetFloat(std::string_view name) const {
    return Lookup(floats_, name, 0.0f);
}

Material::Vector4 Material::GetVector(std::string_view name) const {
    return Lookup(vectors_, name, Vector4{0, 0, 0, 0});
}

Color Material::GetColor(std::string_view name) const {
    return Lookup(colors_, name, Color::White());
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view name) const {
    return Lookup(textures_, name, std::shared_ptr<Texture2D>());
}

bool Material::HasProperty(std::string_view name) const {
    // Asks for presence, not value: a float set to 0 counts, though GetFloat returns 0 for a
    // missing one too.
    return floats_.contains(name) || vectors_.contains(name) || colors_.contains(name) ||
           textures_.contains(name);
}

}  // namespace aero
