/*
 * Works out world poses on demand by following parent links up to the root; the setters convert
 * world values into the parent's space and store them as local ones. A link has two halves, the
 * child's parent_ and the parent's children_, which SetParent and DetachFromParent change
 * together. The recursive reads rely on the chain having no cycle, which SetParent enforces.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/game_object.h"

namespace aero {

Transform& Component::transform() const {
    return gameObject_->transform();
}

namespace {

// A zero divisor yields 0 instead of infinity or NaN, so an axis flattened by zero scale maps back
// to 0.
Vector3 Divide(Vector3 v, Vector3 by) {
    auto safe = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
    return {safe(v.x, by.x), safe(v.y, by.y), safe(v.z, by.z)};
}

}  // namespace

Transform::~Transform() {
    // Children are owned by their game objects; the engine deletes them first. Only unlink here.
    for (Transform* child : children_) {
        // A child that outlives this transform becomes a root, since its world reads would
        // otherwise follow a dangling pointer.
        child->parent_ = nullptr;
    }
    DetachFromParent();
}

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    // Solves world = parent * local for local: under a parent turned 90 degrees about Y, a world
    // turn of 120 about Y is stored as 30.
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->Rotation()) * world : world;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate for a rotated child of
// an unevenly scaled parent.
Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(Vector3 world, Quaternion rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

void Transform::SetForward(Vector3 direction) {
    SetRotation(Quaternion::LookRotation(direction));
}

void Transform::SetUp(Vector3 direction) {
    // The turn from the present up to the new one is applied on top of the current rotation, so
    // the heading is carried along rather than reset.
    SetRotation(Quaternion::FromToRotation(Up(), direction) * Rotation());
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
    const Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes and needs no parent; the
        // world case multiplies the world rotation on the left.
        localRotation_ = localRotation_ * delta;
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    if (space == Space::Self) {
        localRotation_ = localRotation_ * Quaternion::AngleAxis(degrees, axis);
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion delta = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the pivot: from (3,0,0), 180 degrees about Y around (1,0,0) takes the
    // offset 2 to -2 and ends at (-1,0,0).
    SetPosition(point + delta * (Position() - point));
    SetRotation(delta * Rotation());
}

void Transform::Translate(Vector3 delta, Space space) {
    // The step is added in world space, so under a parent scaled by 2 a world step of 1 changes
    // the local position by 0.5.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 direction = worldPoint - Position();
    // At zero distance there is no direction to face, so the rotation is kept.
    if (direction.SqrMagnitude() > 0.f) {
        SetRotation(Quaternion::LookRotation(direction, worldUp));
    }
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then position; InverseTransformPoint undoes them in reverse. With
    // scale 2 and position (1,0,0), local (3,0,0) becomes (7,0,0), and (7 - 1) / 2 leads back to
    // 3.
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    return Divide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
    return Quaternion::Inverse(Rotation()) * world;
}

// Leaves out the positions, so it suits offsets, and unlike InverseTransformDirection it takes
// scale into account.
Vector3 Transform::TransformVector(Vector3 local) const {
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformVector(inParent) : inParent;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // A cycle would make the walks up the parent chain endless. Both checks throw before anything
    // changes, so a refused call leaves the hierarchy as it was.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        throw std::logic_error("Transform::SetParent: '" + gameObject().Name() +
                               "' cannot become a child of its own descendant");
    }
    if (parent && parent->IsDestroyed()) {
        throw std::logic_error("Transform::SetParent: '" + parent->gameObject().Name() +
                               "' is being destroyed and takes no new children; destroy '" +
                               gameObject().Name() + "' with it or choose another parent");
    }
    // Read while the old parent is still linked; after the switch the same calls would answer
    // relative to the new one.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // A world scale of 2 under a parent of scale 4 is stored as 0.5.
        localScale_ = parent_ ? Divide(scale, parent_->LossyScale()) : scale;
    }
    gameObject().HierarchyChanged();
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return t;
}

// Looks at direct children only and returns the first match in sibling order.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_) {
        if (child->gameObject().Name() == childName) {
            return child;
        }
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!parent_) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    // Removed first, so the index counts the remaining siblings: moving A to 1 in A, B, C gives B,
    // A, C.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) {
        // The count still includes this transform, so it is one past the last valid index and the
        // clamp brings it down.
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
    }
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

// Keeps the order of the remaining siblings and leaves the local pose alone, so SetParent has to
// restore the world pose itself.
void Transform::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
}

}  // namespace aero
