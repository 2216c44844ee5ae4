#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace aero::test {

/// Logs each OnTriggerEnter it hears as "<own object> <- <other object>", then runs `reaction`.
class TriggerRecorder : public Behaviour {
  public:
    explicit TriggerRecorder(std::vector<std::string>& into,
                             std::function<void(Collider&)> onEnter = nullptr)
        : journal(&into), reaction(std::move(onEnter)) {}

    std::vector<std::string>* journal;
    std::function<void(Collider&)> reaction;

  protected:
    void OnTriggerEnter(Collider& other) override {
        journal->push_back(gameObject().Name() + " <- " + other.gameObject().Name());
        if (reaction) {
            reaction(other);
        }
    }
};

/// An object at `position` with a collider of type C built from `args`.
template <class C, class... Args>
C* AddBody(const std::string& name, Vector3 position, Args&&... args) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(position);
    return object->AddComponent<C>(std::forward<Args>(args)...);
}

/// "p3" from ("p", 3).
inline std::string Numbered(std::string_view prefix, int number) {
    std::string name(prefix);
    name += std::to_string(number);
    return name;
}

/// One frame of exactly one fixed step.
inline void FixedStep(Engine& engine) {
    engine.Step(Engine::kFixedDeltaTime);
}

}  // namespace aero::test
