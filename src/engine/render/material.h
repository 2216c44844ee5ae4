#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/render/texture2d.h"

namespace aero {

/// A shader by name and the values of its named properties ("_texture", "_elevationMinMax",
/// "_Color"). Shared between renderers through std::shared_ptr; changing it changes every
/// renderer that uses it. A property name holds one value of each kind independently.
class Material {
  public:
    using Vector4 = std::array<float, 4>;

    enum class BlendMode {
        Opaque,
        /// Alpha blending (clouds, smoke).
        Transparent,
        /// Adds light (explosions, muzzle flashes, sparkles).
        Additive,
    };

    explicit Material(std::string shader, std::string name = {});

    const std::string& Name() const { return name_; }

    std::string shader;
    BlendMode blendMode = BlendMode::Opaque;

    void SetFloat(std::string name, float value);
    void SetVector(std::string name, Vector4 value);
    void SetColor(std::string name, Color value);
    /// A null texture removes the property.
    void SetTexture(std::string name, std::shared_ptr<Texture2D> texture);

    /// 0, zeros, white and null when the property was never set.
    float GetFloat(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
    /// True when any kind of value is set under that name.
    bool HasProperty(std::string_view name) const;

    const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
    const std::map<std::string, Vector4, std::less<>>& Vectors() const { return vectors_; }
    const std::map<std::string, Color, std::less<>>& Colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Textures() const {
        return textures_;
    }

  private:
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
};

}  // namespace aero
