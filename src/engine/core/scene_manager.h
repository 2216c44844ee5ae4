#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace aero {

class Engine;
class Scene;

/// How a registered scene is made: optional preparation jobs that may run on a worker thread
/// (generating meshes, sounds), then the builder, which creates the scene's objects on the main
/// thread.
struct SceneDefinition {
    std::string name;
    int buildIndex = 0;
    std::vector<std::function<void()>> preload;
    std::function<void(Scene&)> build;
};

/// Progress of a background scene load: 0 to 0.9 while preparing, 1 once the scene is active.
class AsyncOperation {
  public:
    float Progress() const { return progress_.load(); }
    bool IsDone() const { return done_.load(); }

  private:
    friend class SceneManager;
    std::atomic<float> progress_{0.f};
    std::atomic<bool> done_{false};
};

/// Registers scenes by name and build index and switches between them at the end of a frame.
class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(SceneDefinition definition);
    bool IsRegistered(std::string_view name) const;

    /// Replaces the active scene at the end of this frame. An unknown scene is an error
    /// (std::invalid_argument naming it).
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    void ReloadActiveScene();
    /// Prepares the scene in the background, then replaces the active scene at the end of the
    /// frame in which preparation finished.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    /// With false (headless, tests) preparation jobs run on the main thread, one per frame, so a
    /// run is the same every time; with true they run on a worker thread.
    void SetBackgroundThreads(bool enabled) { backgroundThreads_ = enabled; }

    bool HasPendingLoad() const { return pending_ != nullptr; }

  private:
    friend class Engine;

    /// Run by the engine at the end of every frame, once nothing walks the scene; LoadScene and
    /// LoadSceneAsync are the calls that ask for a load.
    void ProcessPendingLoad();

    struct PendingLoad {
        const SceneDefinition* definition = nullptr;
        std::shared_ptr<AsyncOperation> operation;
        std::size_t nextJob = 0;
        std::atomic<std::size_t> jobsDone{0};
        std::thread worker;
    };

    const SceneDefinition& Find(std::string_view name) const;
    const SceneDefinition& Find(int buildIndex) const;
    void Request(const SceneDefinition& definition, bool async);
    void CancelPending();
    void Activate(const SceneDefinition& definition);

    Engine& engine_;
    std::vector<SceneDefinition> definitions_;
    std::unique_ptr<PendingLoad> pending_;
    bool backgroundThreads_ = false;
};

}  // namespace aero
