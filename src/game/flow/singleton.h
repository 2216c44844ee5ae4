#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "game/flow/single_instance.h"

namespace aero {

namespace detail {
/// "aero::Snackbar" → "Snackbar".
inline std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const auto scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}
}  // namespace detail

/// A behaviour that exists once and survives scene loads: found in the scene or created on first
/// request; later copies (a reloaded scene's) destroy their whole object when they wake.
template <class T>
class Singleton : public Behaviour {
  public:
    static T* Instance() {
        if (Live() == nullptr) {
            if (T* found = Engine::Current().FindObjectOfType<T>()) {
                instance.Claim(*found);
            }
        }
        if (Live() == nullptr) {
            GameObject* holder = GameObject::Create(detail::ShortTypeName(typeid(T)));
            instance.Claim(*holder->AddComponent<T>());
        }
        return instance.Get();
    }

  protected:
    void Awake() override {
        if (Live() != nullptr && Live() != this) {
            Engine::Current().Destroy(&gameObject());
            return;
        }
        instance.Claim(static_cast<T&>(*this));
        Engine::Current().DontDestroyOnLoad(gameObject());
    }

    void OnDestroy() override { instance.Release(*this); }

    static inline SingleInstance<T> instance;

  private:
    /// The held instance unless it is gone or marked for destroy.
    static T* Live() {
        T* held = instance.Get();
        return held != nullptr && !held->IsDestroyed() ? held : nullptr;
    }
};

}  // namespace aero
