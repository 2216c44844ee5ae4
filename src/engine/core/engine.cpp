/*
 * Takes objects and behaviours through their life and advances the game one frame at a time.
 * Attaching, activating or enabling leads to Activate, which runs Awake and OnEnable at once, or
 * later if a hierarchy is still under construction; Start waits for FlushStarts. RefreshPhases
 * turns a behaviour's flags into membership of the three phase walks that AdvanceTo runs. Destroy
 * only marks and queues; ProcessDestroys runs the closing hooks and deletes. The activation, start
 * and destroy queues hold ids, since an object can be gone by the time its turn comes.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/behaviour.h"

namespace aero {
namespace {

// The engine built last. Each engine keeps the one before it in previous_ and puts it back when
// destroyed, so nested engines must be destroyed in reverse order of creation.
Engine* g_current = nullptr;

Behaviour* FindBehaviour(ObjectId id) {
    return static_cast<Behaviour*>(ObjectRegistry::Find(id));
}

// Asks ExecutionOrder() directly, because order_ is not filled in until the behaviour joins the
// frame. Used with stable sorts, so equal orders keep their queue order.
bool EarlierInOrder(const Behaviour* a, const Behaviour* b) {
    return a->ExecutionOrder() < b->ExecutionOrder();
}

}  // namespace

namespace detail {
double ClockForRoutines() {
    return Engine::Current().Clock();
}
std::uint64_t FrameForRoutines() {
    return Engine::Current().FrameCount();
}
}  // namespace detail

Engine::Engine() : sceneManager_(std::make_unique<SceneManager>(*this)) {
    previous_ = g_current;
    g_current = this;
    // An empty scene from the start gives CreateObject a scene for root objects before anything is
    // loaded.
    loadedScenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    activeScene_ = loadedScenes_.back().get();
}

Engine::~Engine() {
    // Tear down as a scene unload would, so every behaviour hears OnDisable and OnDestroy.
    for (const auto& object : objects_) {
        if (!object->transform().Parent()) {
            Destroy(object.get());
        }
    }
    ProcessDestroys();
    // Services go only after the objects, because OnDisable hooks and OnObjectDeleted still call
    // them; g_current is restored last so that those hooks can still reach this engine.
    services_.clear();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) {
        throw std::logic_error("no engine is running: create an aero::Engine first");
    }
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

// Objects ---------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent,
                                 std::unique_ptr<Transform> transform) {
    if (parent && parent->IsDestroyed()) {
        throw std::logic_error("cannot create '" + name + "' under '" +
                               parent->gameObject().Name() +
                               "': it is being destroyed; create it elsewhere or leave it out");
    }
    Scene* scene = parent ? parent->gameObject().GetScene() : activeScene_;
    auto object = std::unique_ptr<GameObject>(
        new GameObject(*this, std::move(name), scene,
                       transform ? std::move(transform) : std::make_unique<Transform>()));
    GameObject* raw = object.get();
    // The object's own slot in objects_, which lets DeleteSubtree remove it without a search. It
    // must be updated whenever an object moves within the list.
    raw->engineIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    IndexComponent(raw->transform());
    if (parent) {
        raw->transform().SetParent(parent, false);
    }
    return raw;
}

GameObject* Engine::Instantiate(const ObjectTemplate& source, Transform* parent) {
    ConstructionScope scope(*this);
    GameObject* root = CreateObject(source.Name(), parent, source.MakeRootTransform());
    source.Build(*root);
    return root;
}

GameObject* Engine::Instantiate(const ObjectTemplate& source, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    ConstructionScope scope(*this);
    GameObject* root = CreateObject(source.Name(), parent, source.MakeRootTransform());
    source.Build(*root);
    // Placed while the construction scope is still open, so Awake and OnEnable already see the
    // final pose.
    root->transform().SetPositionAndRotation(position, rotation);
    return root;
}

// Marks the whole subtree at once, so IsDestroyed is true for children and components straight
// away, but queues only the id passed in. A second request for something already marked does
// nothing, and null is ignored.
void Engine::Destroy(Object* object) {
    if (!object || object->destroyRequested_) {
        return;
    }
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> subtree;
        CollectSubtree(*gameObject, subtree);
        for (GameObject* member : subtree) {
            member->destroyRequested_ = true;
            for (const auto& component : member->Components()) {
                component->destroyRequested_ = true;
            }
        }
    } else if (dynamic_cast<Transform*>(object)) {
        throw std::logic_error("a transform cannot be destroyed on its own; destroy its object");
    } else {
        object->destroyRequested_ = true;
    }
    destroyQueue_.push_back(object->Id());
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // Moves the entire tree the object belongs to, not just the object, because unloading a scene
    // picks its victims by the scene of their root.
    object.transform().Root()->gameObject().SetSceneRecursive(&PersistentScene());
}

Scene& Engine::PersistentScene() {
    if (!persistentScene_) {
        loadedScenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
        persistentScene_ = loadedScenes_.back().get();
    }
    return *persistentScene_;
}

// Lifecycle -------------------------------------------------------------------------------------

void Engine::ComponentAttached(Component& component) {
    IndexComponent(component);
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        // Waits here for the next MergeAddedBehaviours, independently of activation, so a
        // behaviour can be awake and enabled before it has a place in the walks.
        addedBehaviours_.push_back(behaviour);
        RequestActivation(*behaviour);
    }
}

void Engine::RequestActivation(Behaviour& behaviour) {
    if (constructionDepth_ > 0) {
        // The flag keeps a behaviour that is toggled several times during construction from being
        // queued twice.
        if (!behaviour.awaitingActivation_) {
            behaviour.awaitingActivation_ = true;
            activationQueue_.push_back(behaviour.Id());
        }
        return;
    }
    Activate(behaviour);
}

void Engine::Activate(Behaviour& behaviour) {
    if (behaviour.IsDestroyed() || !behaviour.gameObject().ActiveInHierarchy()) {
        return;
    }
    if (!behaviour.awoken_) {
        // Set before the hook runs, so that anything Awake does to reactivate this behaviour
        // cannot wake it a second time.
        behaviour.awoken_ = true;
        startQueue_.push_back(behaviour.Id());
        startReady_ = true;
        behaviour.Awake();
    }
    // Awake may have deactivated the object or disabled the behaviour.
    if (behaviour.enabled_ && !behaviour.enableCalled_ &&
        behaviour.gameObject().ActiveInHierarchy() && !behaviour.IsDestroyed()) {
        behaviour.enableCalled_ = true;
        // A behaviour that has not started is still in startQueue_; this tells FlushStarts that a
        // pass can now achieve something.
        startReady_ = startReady_ || !behaviour.started_;
        RefreshPhases(behaviour);
        behaviour.OnEnable();
    }
}

void Engine::Deactivate(Behaviour& behaviour) {
    if (behaviour.enableCalled_) {
        // Cleared before OnDisable, so a hook that disables or deactivates again finds nothing
        // left to do, and each OnEnable is matched by one OnDisable.
        behaviour.enableCalled_ = false;
        RefreshPhases(behaviour);
        behaviour.OnDisable();
    }
}

void Engine::EndConstruction() {
    // Only the outermost scope empties the queue, so templates built inside one another wake
    // together once all of them are complete.
    if (--constructionDepth_ > 0) {
        return;
    }
    while (!activationQueue_.empty()) {
        std::vector<Behaviour*> batch;
        for (ObjectId id : std::exchange(activationQueue_, {})) {
            if (Behaviour* behaviour = FindBehaviour(id)) {
                behaviour->awaitingActivation_ = false;
                batch.push_back(behaviour);
            }
        }
        // Sorts the whole batch, not object by object: orders 0, -5, 0 wake as -5 first, then the
        // two zeros in the order they were queued. Each one gets Awake and OnEnable before the
        // next begins.
        std::stable_sort(batch.begin(), batch.end(), EarlierInOrder);
        for (Behaviour* behaviour : batch) {
            // Ids are checked again: an earlier Awake may have destroyed a later object.
            if (ObjectRegistry::Find(behaviour->Id()) == behaviour) {
                Activate(*behaviour);
            }
        }
    }
}

void Engine::PropagateActivation(GameObject& object) {
    const Transform* parent = object.transform().Parent();
    const bool active = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // No change here means no change below, since children depend on this object only through this
    // flag. A child whose own activeSelf_ is false stops the recursion in the same way.
    if (active == object.activeInHierarchy_) {
        return;
    }
    object.activeInHierarchy_ = active;
    // Counted beforehand, because components added by a hook already see the new state and
    // activate themselves; the second bound covers a list that shrinks.
    const std::size_t componentCount = object.components_.size();
    for (std::size_t i = 0; i < componentCount && i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        auto* behaviour = dynamic_cast<Behaviour*>(&component);
        if (!behaviour) {
            component.ActiveInHierarchyChanged();
            continue;
        }
        if (active) {
            RequestActivation(*behaviour);
        } else {
            Deactivate(*behaviour);
            // Only deactivating the object stops routines; disabling the behaviour goes through
            // BehaviourEnabledChanged, which leaves them running.
            routines_.StopAll(behaviour->Id());
        }
    }
    // A copy, because hooks of one child may re-parent others and change the live list.
    const std::vector<Transform*> children = object.transform().Children();
    for (Transform* child : children) {
        PropagateActivation(child->gameObject());
    }
}

void Engine::BehaviourEnabledChanged(Behaviour& behaviour) {
    if (behaviour.enabled_) {
        RequestActivation(behaviour);
    } else {
        Deactivate(behaviour);
    }
}

// Frames ----------------------------------------------------------------------------------------

void Engine::MergeAddedBehaviours() {
    for (Behaviour* behaviour : std::exchange(addedBehaviours_, {})) {
        // Order and serial form the key in the walks and must stay fixed from here on, since
        // RefreshPhases erases with the same key it inserted with.
        behaviour->order_ = behaviour->ExecutionOrder();
        behaviour->joinSerial_ = ++nextJoinSerial_;
        RefreshPhases(*behaviour);
    }
}

void Engine::RefreshPhases(Behaviour& behaviour) {
    if (behaviour.joinSerial_ == 0) {
        return;  // joins at the next phase boundary
    }
    const bool running = behaviour.started_ && behaviour.enableCalled_;
    // Computes the walks it should be in and touches only those that differ. With idlePhases_ 1
    // and asleep_ 0 wanted is 6; if phases_ was 7, changed is 1 and only the FixedUpdate walk
    // drops it. Not started or not enabled gives 0, which leaves them all.
    const std::uint8_t wanted =
        running ? static_cast<std::uint8_t>(Behaviour::kAllPhases &
                                            ~(behaviour.idlePhases_ | behaviour.asleep_))
                : 0;
    const std::uint8_t changed = wanted ^ behaviour.phases_;
    if (changed == 0) {
        return;
    }
    const detail::PhaseWalk::Key key{behaviour.order_, behaviour.joinSerial_};
    const std::pair<std::uint8_t, detail::PhaseWalk*> walks[] = {
        {Behaviour::kFixedUpdatePhase, &fixedUpdateWalk_},
        {Behaviour::kUpdatePhase, &updateWalk_},
        {Behaviour::kLateUpdatePhase, &lateUpdateWalk_},
    };
    for (const auto& [phase, walk] : walks) {
        if ((changed & phase) == 0) {
            continue;
        }
        if (wanted & phase) {
            walk->Insert(behaviour, key);
        } else {
            walk->Erase(key);
        }
    }
    behaviour.phases_ = wanted;
}

void Engine::FlushStarts() {
    // A queue of behaviours that all wait for their first enable is already in start order, and a
    // pass would leave it as it is.
    if (!startReady_) {
        return;
    }
    // Starting may create objects whose own start must also come before the first update.
    bool startedAny = true;
    // Ends when a pass starts nothing; otherwise behaviours put back because they are disabled
    // would keep the loop going forever.
    while (startedAny && !startQueue_.empty()) {
        startedAny = false;
        std::vector<Behaviour*> batch;
        for (ObjectId id : std::exchange(startQueue_, {})) {
            if (Behaviour* behaviour = FindBehaviour(id)) {
                batch.push_back(behaviour);
            }
        }
        std::stable_sort(batch.begin(), batch.end(), EarlierInOrder);
        for (Behaviour* behaviour : batch) {
            if (ObjectRegistry::Find(behaviour->Id()) != behaviour || behaviour->started_) {
                continue;
            }
            if (!behaviour->IsActiveAndEnabled() || behaviour->IsDestroyed()) {
                startQueue_.push_back(behaviour->Id());  // starts when it is first enabled
                continue;
            }
            // Set before Start, so the behaviour is already in its walks when the hook runs and a
            // duplicate entry in the queue is skipped.
            behaviour->started_ = true;
            RefreshPhases(*behaviour);
            startedAny = true;
            behaviour->Start();
        }
    }
    startReady_ = false;
}

template <class Call>
void Engine::ForEachService(Call call) {
    // By index: a service may be created from inside another's hook.
    for (std::size_t i = 0; i < services_.size(); ++i) {
        call(*services_[i].second);
    }
}

template <class Hook>
void Engine::ForEachRunning(detail::PhaseWalk& walk, Hook hook) {
    MergeAddedBehaviours();
    // Destroyed behaviours stay in the walks until the end of the frame deletes them.
    walk.Walk([&hook](Behaviour& behaviour) {
        if (!behaviour.IsDestroyed()) {
            hook(behaviour);
        }
    });
}

void Engine::AdvanceTo(double clock) {
    if (clock < frameClock_) {
        throw std::invalid_argument("the game clock cannot run backwards");
    }
    if (inFrame_) {
        throw std::logic_error(
            "Engine::AdvanceTo was called from inside a frame; the frame loop alone advances the "
            "clock");
    }
    inFrame_ = true;
    struct FrameEnd {
        bool& inFrame;
        // A destructor clears the flag even when a hook throws, so the next AdvanceTo is not
        // refused.
        ~FrameEnd() { inFrame = false; }
    } frameEnd{inFrame_};
    frameDelta_ = clock - frameClock_;
    frameClock_ = clock;
    ++frameCount_;

    ForEachService([](EngineService& s) { s.OnFrameStart(); });
    ForEachService([](EngineService& s) { s.OnInput(); });

    MergeAddedBehaviours();
    FlushStarts();
    // Steps are counted, not accumulated, so their times never drift from n × 0.02.
    while (static_cast<double>(fixedSteps_ + 1) * kFixedDeltaTime <= frameClock_ + 1e-9) {
        ++fixedSteps_;
        fixedClock_ = static_cast<double>(fixedSteps_) * kFixedDeltaTime;
        inFixedStep_ = true;
        ForEachRunning(fixedUpdateWalk_, [](Behaviour& b) { b.FixedUpdate(); });
        ForEachService(
            [](EngineService& s) { s.OnFixedStep(static_cast<float>(kFixedDeltaTime)); });
        inFixedStep_ = false;
        // Behaviours created during this step start before the next step or Update; those created
        // in Update or later wait for the next frame.
        MergeAddedBehaviours();
        FlushStarts();
    }

    ForEachRunning(updateWalk_, [](Behaviour& b) { b.Update(); });
    routines_.Tick(frameClock_, frameCount_);
    delayed_.Tick(frameClock_, frameCount_);
    const auto delta = static_cast<float>(frameDelta_);
    ForEachService([delta](EngineService& s) { s.OnAfterUpdate(delta); });
    ForEachRunning(lateUpdateWalk_, [](Behaviour& b) { b.LateUpdate(); });
    // Runs before the destroys, so services still find objects that are to be deleted in this
    // frame.
    ForEachService([](EngineService& s) { s.OnBeforeEndOfFrame(); });

    ProcessDestroys();
    if (sceneManager_->HasPendingLoad()) {
        sceneManager_->ProcessPendingLoad();
        // Hooks run by the load may queue destroys of their own; these are carried out before the
        // draw.
        ProcessDestroys();
    }
    MergeAddedBehaviours();

    ForEachService([](EngineService& s) { s.OnDraw(); });
}

// Destroys --------------------------------------------------------------------------------------

void Engine::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    // Parents come before their children, an order DeleteSubtree relies on when it deletes from
    // the back.
    out.push_back(&root);
    for (Transform* child : root.transform().Children()) {
        CollectSubtree(child->gameObject(), out);
    }
}

void Engine::ProcessDestroys() {
    // Repeats because OnDisable and OnDestroy may destroy further objects, which land in the fresh
    // queue.
    while (!destroyQueue_.empty()) {
        for (ObjectId id : std::exchange(destroyQueue_, {})) {
            Object* object = ObjectRegistry::Find(id);
            if (!object) {
                continue;
            }
            if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
                DeleteSubtree(*gameObject);
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
                    Deactivate(*behaviour);
                    routines_.StopAll(behaviour->Id());
                    delayed_.CancelAll(behaviour->Id());
                    if (behaviour->awoken_) {
                        behaviour->OnDestroy();
                    }
                    LeaveFrame(*behaviour);
                }
                component->gameObject().RemoveComponent(component);
            }
        }
    }
}

void Engine::DeleteSubtree(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<Behaviour*> dying;
    for (GameObject* member : subtree) {
        member->destroyRequested_ = true;
        for (const auto& component : member->Components()) {
            component->destroyRequested_ = true;
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                dying.push_back(behaviour);
            }
        }
    }
    // Separate passes let every behaviour of the subtree hear OnDisable before any hears
    // OnDestroy, with the whole subtree still in memory. Routines and delayed calls are stopped
    // after OnDisable, so those it starts are stopped too.
    for (Behaviour* behaviour : dying) {
        Deactivate(*behaviour);
        routines_.StopAll(behaviour->Id());
        delayed_.CancelAll(behaviour->Id());
    }
    for (Behaviour* behaviour : dying) {
        if (behaviour->awoken_) {
            behaviour->OnDestroy();
        }
    }
    for (Behaviour* behaviour : dying) {
        LeaveFrame(*behaviour);
    }
    root.transform().DetachFromParent();
    // Deepest first, so no transform outlives its children.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* member = *it;
        ForEachService([member](EngineService& s) { s.OnObjectDeleted(*member); });
        const std::size_t index = member->engineIndex_;
        // Fills the gap with the last object: removing index 2 of 5 moves the object at 4 to 2 and
        // corrects its engineIndex_. The epoch advances only then, as removing the last object
        // leaves the order of the rest unchanged.
        if (index + 1 != objects_.size()) {
            std::swap(objects_[index], objects_.back());
            objects_[index]->engineIndex_ = index;
            ++objectOrderEpoch_;
        }
        objects_.pop_back();  // deletes member
    }
}

void Engine::LeaveFrame(Behaviour& behaviour) {
    // Clearing both flags makes RefreshPhases want no phase, which takes the behaviour out of its
    // walks. One that never joined is held only by addedBehaviours_, as a raw pointer that must be
    // gone before the behaviour is deleted.
    behaviour.started_ = false;
    behaviour.enableCalled_ = false;
    RefreshPhases(behaviour);
    if (behaviour.joinSerial_ == 0) {
        std::erase(addedBehaviours_, &behaviour);
    }
}

void Engine::UnloadSceneObjects(Scene& scene) {
    // Destroy only queues, so objects_ does not change during this loop; roots are enough, as each
    // takes its subtree along.
    for (const auto& object : objects_) {
        if (object->GetScene() == &scene && !object->transform().Parent()) {
            Destroy(object.get());
        }
    }
    ProcessDestroys();
}

Scene& Engine::ReplaceActiveScene(std::string name, int buildIndex) {
    Scene* old = activeScene_;
    // Must come before the old scene is erased, because its objects point to it. Objects moved to
    // the persistent scene are not matched and stay.
    UnloadSceneObjects(*old);
    std::erase_if(loadedScenes_, [&](const auto& scene) { return scene.get() == old; });
    loadedScenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    activeScene_ = loadedScenes_.back().get();
    return *activeScene_;
}

}  // namespace aero
