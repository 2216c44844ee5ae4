#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace aero::test {

/// Logs every lifecycle hook as "<tag>.<hook>" into a shared journal, then runs the reaction set
/// for that hook, if any.
class RecordingBehaviour : public Behaviour {
  public:
    RecordingBehaviour(std::vector<std::string>& into, std::string name, int executionOrder = 0)
        : journal(&into), tag(std::move(name)), order(executionOrder) {}

    std::vector<std::string>* journal;
    std::string tag;
    int order;
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;

    int ExecutionOrder() const override { return order; }

  protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update", onUpdate); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy", onDestroy); }
    void OnSpawned() override { Log("OnSpawned"); }
    void OnDespawned() override { Log("OnDespawned"); }

  private:
    void Log(const char* hook, const std::function<void()>& reaction = nullptr) {
        if (journal) {
            journal->push_back(tag + "." + hook);
        }
        if (reaction) {
            const std::function<void()> run = reaction;  // a reaction may clear itself
            run();
        }
    }
};

/// The journal without its FixedUpdate entries, whose count depends on the frame times.
inline std::vector<std::string> WithoutFixed(const std::vector<std::string>& journal) {
    std::vector<std::string> out;
    for (const auto& entry : journal) {
        if (!entry.ends_with(".FixedUpdate")) {
            out.push_back(entry);
        }
    }
    return out;
}

inline RecordingBehaviour* AddRecorder(GameObject& object, std::vector<std::string>& journal,
                                       std::string tag, int order = 0) {
    return object.AddComponent<RecordingBehaviour>(journal, std::move(tag), order);
}

}  // namespace aero::test
