#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace aero::test {

/// Logs every lifecycle hook as "<tag>.<hook>" into a shared journal.
class RecordingBehaviour : public Behaviour {
  public:
    RecordingBehaviour(std::vector<std::string>& journal, std::string tag, int order = 0)
        : journal(&journal), tag(std::move(tag)), order(order) {}

    std::vector<std::string>* journal;
    std::string tag;
    int order;

    int ExecutionOrder() const override { return order; }

  protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnSpawned() override { Log("OnSpawned"); }
    void OnDespawned() override { Log("OnDespawned"); }

  private:
    void Log(const char* hook) {
        if (journal) {
            journal->push_back(tag + "." + hook);
        }
    }
};

inline RecordingBehaviour* AddRecorder(GameObject& object, std::vector<std::string>& journal,
                                       std::string tag, int order = 0) {
    return object.AddComponent<RecordingBehaviour>(journal, std::move(tag), order);
}

}  // namespace aero::test
