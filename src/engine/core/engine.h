#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/delayed_calls.h"
#include "engine/core/engine_service.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/phase_walk.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_key.h"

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

    /// The first component of type T in object order, from a registry kept as components come and
    /// go (no scan of the scene); inactive objects only with `includeInactive`.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const TypeMember& member : TypeMembers<T>()) {
            if (Listed(member, includeInactive)) {
                return static_cast<T*>(member.match);
            }
        }
        return nullptr;
    }

    /// Every component of type T, in object order and each object's component order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const TypeMember& member : TypeMembers<T>()) {
            if (Listed(member, includeInactive)) {
                found.push_back(static_cast<T*>(member.match));
            }
        }
        return found;
    }

    /// How many behaviours the update walk visits: those started, active and enabled that
    /// override Update (idle pooled and inactive objects are not among them).
    std::size_t UpdatingBehaviourCount() const { return updateWalk_.Size(); }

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
            if (type == detail::TypeKey<S>()) {
                return static_cast<S&>(*service);
            }
        }
        auto created = std::make_unique<S>(*this);
        S& ref = *created;
        services_.emplace_back(detail::TypeKey<S>(), std::move(created));
        return ref;
    }

    /// A shared data asset: one instance of T for the engine's whole life, across scene loads.
    template <class T>
    T& Asset() {
        for (auto& [type, holder] : assets_) {
            if (type == detail::TypeKey<T>()) {
                return *static_cast<T*>(holder->Get());
            }
        }
        auto holder = std::make_unique<AssetHolder<T>>();
        T* raw = holder->value.get();
        assets_.emplace_back(detail::TypeKey<T>(), std::move(holder));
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
    /// Puts the behaviour in, or takes it out of, each phase walk as its state now asks.
    void RefreshPhases(Behaviour& behaviour);
    template <class Hook>
    void ForEachRunning(detail::PhaseWalk& walk, Hook hook);
    template <class Call>
    void ForEachService(Call call);
    void ProcessDestroys();
    /// Takes a behaviour about to be deleted out of every walk and queue of the frame.
    void LeaveFrame(Behaviour& behaviour);
    void DeleteSubtree(GameObject& root);
    void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    void UnloadSceneObjects(Scene& scene);
    Scene& ReplaceActiveScene(std::string name, int buildIndex);
    Scene& PersistentScene();

    // Type queries ----------------------------------------------------------------------------
    struct TypeMember {
        ObjectId id;
        Component* component;
        void* match;  // the component as the queried type
    };
    struct TypeQuery {
        detail::TypeKeyValue type;
        void* (*cast)(Component&);
        std::vector<TypeMember> members;
        bool sorted = true;
        std::uint64_t orderEpoch = 0;
    };
    template <class T>
    static void* CastTo(Component& component) {
        return dynamic_cast<T*>(&component);
    }
    template <class T>
    const std::vector<TypeMember>& TypeMembers() const {
        return TypeMembersOf(detail::TypeKey<T>(), &CastTo<T>);
    }
    /// The live members of a type, in object order; the first query of a type scans the scene once.
    const std::vector<TypeMember>& TypeMembersOf(detail::TypeKeyValue type,
                                                 void* (*cast)(Component&)) const;
    static bool Listed(const TypeMember& member, bool includeInactive);
    void IndexComponent(Component& component);

    std::vector<std::unique_ptr<GameObject>> objects_;
    // Bumped whenever deleting an object moves another within objects_.
    std::uint64_t objectOrderEpoch_ = 0;
    mutable std::vector<TypeQuery> typeQueries_;

    std::vector<Behaviour*> addedBehaviours_;  // join the frame at the next phase boundary
    std::uint64_t nextJoinSerial_ = 0;
    detail::PhaseWalk fixedUpdateWalk_;
    detail::PhaseWalk updateWalk_;
    detail::PhaseWalk lateUpdateWalk_;
    std::vector<ObjectId> startQueue_;
    // Set when a behaviour joins the start queue or one in it is enabled: only then can a flush
    // start anything.
    bool startReady_ = false;
    std::vector<ObjectId> activationQueue_;
    std::vector<ObjectId> destroyQueue_;
    int constructionDepth_ = 0;

    std::vector<std::unique_ptr<Scene>> loadedScenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::unique_ptr<SceneManager> sceneManager_;

    RoutineScheduler routines_;
    DelayedCalls delayed_;
    std::vector<std::pair<detail::TypeKeyValue, std::unique_ptr<EngineService>>> services_;
    std::vector<std::pair<detail::TypeKeyValue, std::unique_ptr<AssetHolderBase>>> assets_;

    double frameClock_ = 0.0;
    double frameDelta_ = 0.0;
    double fixedClock_ = 0.0;
    std::uint64_t fixedSteps_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool inFrame_ = false;
    Engine* previous_ = nullptr;
};

/// Shorthands for the current engine.
inline void Destroy(Object* object) {
    Engine::Current().Destroy(object);
}

}  // namespace aero
