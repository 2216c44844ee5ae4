#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/render_slot.h"

namespace aero {

/// A ribbon left behind a moving object (tracers, missile smoke, a plane's wake). After every
/// LateUpdate, once the frame's movement is done, it drops points older than `time` and, while
/// `emitting`, records the transform's world position when it lies at least `minVertexDistance`
/// from the newest point. Disabling clears it, so a pooled object never streaks from its old place.
class TrailRenderer : public Behaviour {
  public:
    struct Point {
        Vector3 position;
        /// Game clock when it was recorded.
        double time = 0.0;
    };

  private:
    // Expired points stay in front of first_ until the buffer is full, so that a trail allocates
    // nothing in steady flight, nor when its pooled object comes back. First in the object, with
    // the settings LateUpdate reads just after: a crowd moves thousands of trails a frame.
    std::vector<Point> points_;
    std::size_t first_ = 0;

  public:
    /// Seconds a point lives.
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    std::shared_ptr<Material> sharedMaterial;

    void Clear() {
        points_.clear();
        first_ = 0;
    }
    /// Oldest first. The drawn ribbon runs on from the newest point to HeadPosition().
    std::span<const Point> Points() const { return std::span(points_).subspan(first_); }
    int PositionCount() const { return static_cast<int>(points_.size() - first_); }
    Vector3 HeadPosition() const;

    /// Where a point recorded at `pointTime` lies along the trail at game clock `clock`: 0 at the
    /// head, 1 where points expire.
    float NormalizedAge(double pointTime, double clock) const;
    /// Width and colour at u in [0, 1] (head to tail), blended linearly from start to end.
    float WidthAt(float u) const;
    Color ColorAt(float u) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    friend class RenderRegistry;
    RenderSlot renderSlot_;
};

}  // namespace aero
