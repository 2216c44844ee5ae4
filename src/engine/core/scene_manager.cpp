/*
 * Keeps the registered scene definitions and at most one pending load, which a request creates and
 * the engine's end-of-frame call carries through to activation. Preparation jobs run in one of
 * three ways: all inside the request, on a worker thread, or one per ProcessPendingLoad call. That
 * method tells them apart by whether the worker is joinable and by how far nextJob has come.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/engine.h"

namespace aero {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() {
    CancelPending();
}

// Name and build index must each be unique because Find returns the first match. The check comes
// before the insertion, so a clash leaves the table unchanged.
void SceneManager::Register(SceneDefinition definition) {
    for (const auto& existing : definitions_) {
        if (existing.name == definition.name || existing.buildIndex == definition.buildIndex) {
            throw std::invalid_argument("scene '" + definition.name + "' (build index " +
                                        std::to_string(definition.buildIndex) +
                                        ") clashes with registered scene '" + existing.name + "'");
        }
    }
    definitions_.push_back(std::move(definition));
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return std::any_of(definitions_.begin(), definitions_.end(),
                       [&](const auto& d) { return d.name == name; });
}

const SceneDefinition& SceneManager::Find(std::string_view name) const {
    for (const auto& definition : definitions_) {
        if (definition.name == name) {
            return definition;
        }
    }
    throw std::invalid_argument("no scene named '" + std::string(name) + "' is registered");
}

const SceneDefinition& SceneManager::Find(int buildIndex) const {
    for (const auto& definition : definitions_) {
        if (definition.buildIndex == buildIndex) {
            return definition;
        }
    }
    throw std::invalid_argument("no scene has build index " + std::to_string(buildIndex));
}

// The lookup runs before Request, so an unknown scene throws while an earlier pending load is
// still in place.
void SceneManager::LoadScene(std::string_view name) {
    Request(Find(name), false);
}

void SceneManager::LoadScene(int buildIndex) {
    Request(Find(buildIndex), false);
}

// Goes through the name, so an active scene that was never registered makes this throw.
void SceneManager::ReloadActiveScene() {
    LoadScene(engine_.ActiveScene().Name());
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    Request(Find(buildIndex), true);
    return pending_->operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    Request(Find(name), true);
    return pending_->operation;
}

void SceneManager::Request(const SceneDefinition& definition, bool async) {
    // The newest request wins, as if the earlier one had never been made.
    CancelPending();
    pending_ = std::make_unique<PendingLoad>();
    pending_->definition = &definition;
    pending_->operation = std::make_shared<AsyncOperation>();
    if (!async) {
        // A plain load prepares everything at the end of this frame, on this thread.
        pending_->nextJob = definition.preload.size();
        // These finish before the request returns; only the activation is left for
        // ProcessPendingLoad.
        for (const auto& job : definition.preload) {
            job();
        }
        pending_->jobsDone = definition.preload.size();
    } else if (backgroundThreads_ && !definition.preload.empty()) {
        // The worker holds the bare pointer, which stays valid because the thread is joined before
        // pending_ is reset.
        PendingLoad* load = pending_.get();
        load->nextJob = definition.preload.size();
        load->worker = std::thread([load] {
            const auto& jobs = load->definition->preload;
            for (const auto& job : jobs) {
                job();
                const std::size_t done = ++load->jobsDone;
                load->operation->progress_ = 0.9f * static_cast<float>(done) / jobs.size();
            }
        });
    }
}

// Joining waits for the jobs still to run; destroying a joinable std::thread would end the
// program. The dropped load's operation is never marked done.
void SceneManager::CancelPending() {
    if (pending_ && pending_->worker.joinable()) {
        pending_->worker.join();
    }
    pending_.reset();
}

void SceneManager::ProcessPendingLoad() {
    if (!pending_) {
        return;
    }
    PendingLoad& load = *pending_;
    const auto& jobs = load.definition->preload;
    // Three jobs give progress 0.3, 0.6 and 0.9 over three calls, and the fourth call activates
    // the scene.
    if (!load.worker.joinable() && load.nextJob < jobs.size()) {
        // Main-thread preparation: one job per frame keeps the progress visible and repeatable.
        jobs[load.nextJob++]();
        const std::size_t done = ++load.jobsDone;
        load.operation->progress_ = 0.9f * static_cast<float>(done) / jobs.size();
        return;
    }
    if (load.jobsDone.load() < jobs.size()) {
        return;
    }
    // Joined before progress is set to 1, so the worker's last write of 0.9 cannot land after it.
    if (load.worker.joinable()) {
        load.worker.join();
    }
    auto operation = load.operation;
    const SceneDefinition& definition = *load.definition;
    // Cleared before the builder runs, so a load requested from inside the builder is kept for a
    // later call.
    pending_.reset();
    Activate(definition);
    operation->progress_ = 1.f;
    operation->done_ = true;
}

void SceneManager::Activate(const SceneDefinition& definition) {
    Scene& scene = engine_.ReplaceActiveScene(definition.name, definition.buildIndex);
    Engine::ConstructionScope scope(engine_);
    // A definition without a builder still replaces the active scene; calling an empty
    // std::function would throw.
    if (definition.build) {
        definition.build(scene);
    }
}

}  // namespace aero
