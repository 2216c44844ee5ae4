#pragma once

#include <string>

namespace aero {

/// A loaded scene. Objects belong to the scene of their root; the persistent scene holds the
/// objects marked to survive loads.
class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& Name() const { return name_; }
    /// -1 for scenes that are not registered (the start-up scene of tests, the persistent scene).
    int BuildIndex() const { return buildIndex_; }

  private:
    std::string name_;
    int buildIndex_;
};

}  // namespace aero
