#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/delayed_calls.h"
#include "engine/core/engine_service.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace aero {

class Behaviour;

/// Owns every object, runs the frame loop and the clock. One engine is current at a time; it is
/// created by main() (or a test fixture) and reached through Engine::Current().
class Engine {
  public:
    static constexpr double kFixedDeltaTime = 0.02;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Objects -------------------------------------------------------------------------------
    /// A new object, active, under `parent` or at the root of the active scene. `transform` lets
    /// interface objects bring a rectangle transform.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr,
                             std::unique_ptr<Transform> transform = nullptr);
    GameObject* Instantiate(const ObjectTemplate& source, Transform* parent = nullptr);
    GameObject* Instantiate(const ObjectTemplate& source, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    /// Marks an object (with its whole subtree) or a component; it goes at the end of the frame.
    void Destroy(Object* object);
    /// Moves the object's root to the persistent scene.
    void DontDestroyOnLoad(GameObject& object);
    std::size_t ObjectCount() const { return objects_.size(); }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (object->IsDestroyed() || (!includeInactive && !object->ActiveInHierarchy())) {
                continue;
            }
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& object : objects_) {
            if (object->IsDestroyed() || (!includeInactive && !object->ActiveInHierarchy())) {
                continue;
            }
            for (const auto& component : object->Components()) {
                if (auto* match = dynamic_cast<T*>(component.get())) {
                    found.push_back(match);
                }
            }
        }
        return found;
    }

    /// While a scope is open, nothing created or activated wakes; closing the outermost scope
    /// wakes and enables everything that waited, in execution order.
    class ConstructionScope {
      public:
        explicit ConstructionScope(Engine& engine) : engine_(engine) {
            ++engine_.constructionDepth_;
        }
        ~ConstructionScope() { engine_.EndConstruction(); }
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

      private:
        Engine& engine_;
    };

    // Frames --------------------------------------------------------------------------------
    /// Runs one frame that ends at game clock `clock` (seconds since the game started).
    void AdvanceTo(double clock);
    void Step(double deltaSeconds) { AdvanceTo(frameClock_ + deltaSeconds); }
    /// The game clock: the fixed-step time inside fixed steps, the frame's time elsewhere.
    double Clock() const { return inFixedStep_ ? fixedClock_ : frameClock_; }
    /// The frame time, or the fixed step inside fixed steps.
    double DeltaTime() const { return inFixedStep_ ? kFixedDeltaTime : frameDelta_; }
    std::uint64_t FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }

    RoutineScheduler& Routines() { return routines_; }
    DelayedCalls& Delayed() { return delayed_; }
    SceneManager& Scenes() { return *sceneManager_; }
    Scene& ActiveScene() const { return *activeScene_; }

    /// The service of type S, created on first use with S(Engine&).
    template <class S>
    S& Service() {
        for (auto& [type, service] : services_) {
            if (type == std::type_index(typeid(S))) {
                return static_cast<S&>(*service);
            }
        }
        auto created = std::make_unique<S>(*this);
        S& ref = *created;
        services_.emplace_back(std::type_index(typeid(S)), std::move(created));
        return ref;
    }

    /// A shared data asset: one instance of T for the engine's whole life, across scene loads.
    template <class T>
    T& Asset() {
        for (auto& [type, holder] : assets_) {
            if (type == std::type_index(typeid(T))) {
                return *static_cast<T*>(holder->Get());
            }
        }
        auto holder = std::make_unique<AssetHolder<T>>();
        T* raw = holder->value.get();
        assets_.emplace_back(std::type_index(typeid(T)), std::move(holder));
        return *raw;
    }

  private:
    friend class GameObject;
    friend class Behaviour;
    friend class SceneManager;

    struct AssetHolderBase {
        virtual ~AssetHolderBase() = default;
        virtual void* Get() = 0;
    };
    template <class T>
    struct AssetHolder : AssetHolderBase {
        std::unique_ptr<T> value = std::make_unique<T>();
        void* Get() override { return value.get(); }
    };

    // Called by GameObject and Behaviour.
    void ComponentAttached(Component& component);
    void PropagateActivation(GameObject& object);
    void BehaviourEnabledChanged(Behaviour& behaviour);
    void RequestActivation(Behaviour& behaviour);
    void EndConstruction();

    void Activate(Behaviour& behaviour);
    void Deactivate(Behaviour& behaviour);
    void MergeAddedBehaviours();
    void FlushStarts();
    template <class Hook>
    void ForEachRunning(Hook hook);
    template <class Call>
    void ForEachService(Call call);
    void ProcessDestroys();
    void DeleteSubtree(GameObject& root);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    void UnloadSceneObjects(Scene& scene);
    Scene& ReplaceActiveScene(std::string name, int buildIndex);
    Scene& PersistentScene();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;       // sorted by execution order, then creation
    std::vector<Behaviour*> addedBehaviours_;  // joins behaviours_ at the next phase boundary
    std::vector<ObjectId> startQueue_;
    std::vector<ObjectId> activationQueue_;
    std::vector<ObjectId> destroyQueue_;
    int constructionDepth_ = 0;

    std::vector<std::unique_ptr<Scene>> loadedScenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::unique_ptr<SceneManager> sceneManager_;

    RoutineScheduler routines_;
    DelayedCalls delayed_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
    std::vector<std::pair<std::type_index, std::unique_ptr<AssetHolderBase>>> assets_;

    double frameClock_ = 0.0;
    double frameDelta_ = 0.0;
    double fixedClock_ = 0.0;
    std::uint64_t fixedSteps_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    Engine* previous_ = nullptr;
};

/// Shorthands for the current engine.
inline void Destroy(Object* object) {
    Engine::Current().Destroy(object);
}

}  // namespace aero
