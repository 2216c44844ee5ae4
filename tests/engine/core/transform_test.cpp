/*
 * Checks the transform hierarchy: changing parents, refusing cycles, and mapping points between
 * local and world space. Objects are placed by local pose under an optional parent, and the
 * results are compared in world space within a small tolerance. Reparenting is tried between every
 * pair in a table of parent poses, and point mapping is tried in both directions, at one level and
 * at two.
 */
#include "engine/core/transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"

namespace aero::test {
namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

/// Same rotation: q and -q both qualify.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and -q
    // only flips its sign. The tolerance on it lets through a difference of about 1.6 degrees.
    const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z +
                      actual.w * expected.w;
    EXPECT_NEAR(std::abs(dot), 1.f, kTolerance);
}

struct Pose {
    const char* name;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The scales are all uniform. Under a turned parent with uneven scale, a child's world pose can
// contain shear, which position, rotation and scale cannot express, so it could not be kept
// exactly.
const Pose kParents[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},     {"moved", {3, -2, 5}, {0, 0, 0}, {1, 1, 1}},
    {"turned", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}},      {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}},
    {"all three", {1, 2, 3}, {30, 45, 10}, {2, 2, 2}},
};

// The pose is applied as local values after the parent is set, so under a parent it is relative to
// that parent.
GameObject* Posed(const Pose& pose, Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(pose.name, parent);
    object->transform().SetLocalPosition(pose.position);
    object->transform().SetLocalEulerAngles(pose.euler);
    object->transform().SetLocalScale(pose.scale);
    return object;
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalOneAsAsked) {
    Engine engine;
    for (const Pose& from : kParents) {
        for (const Pose& to : kParents) {
            SCOPED_TRACE(::testing::Message() << "from " << from.name << " to " << to.name);
            GameObject* oldParent = Posed(from);
            GameObject* newParent = Posed(to);
            Transform& child = GameObject::Create("child", &oldParent->transform())->transform();
            child.SetLocalPosition({1, 0.5f, -2});
            child.SetLocalEulerAngles({0, 20, 0});

            // Read before the move, while the child still hangs under the old parent. From "moved"
            // to "scaled", the world position is (3, -2, 5) + (1, 0.5, -2) = (4, -1.5, 3), and
            // keeping it makes the local position (2, -0.75, 1.5).
            const Vector3 position = child.Position();
            const Quaternion rotation = child.Rotation();
            const Vector3 scale = child.LossyScale();
            child.SetParent(&newParent->transform());
            EXPECT_EQ(child.Parent(), &newParent->transform());
            ExpectNear(child.Position(), position, "world position kept");
            ExpectSameRotation(child.Rotation(), rotation);
            ExpectNear(child.LossyScale(), scale, "world scale kept");

            const Vector3 local = child.LocalPosition();
            // With false the local values stay and the world pose changes instead: in the same
            // example the child ends up at (5, -2.75, 6.5).
            child.SetParent(&oldParent->transform(), false);
            ExpectNear(child.LocalPosition(), local, "local position kept");
            Destroy(oldParent);
            Destroy(newParent);
        }
    }
}

TEST(Transform, CyclesAreRefusedAndLeaveTheHierarchyAsItWas) {
    Engine engine;
    Transform& root = GameObject::Create("root")->transform();
    Transform& middle = GameObject::Create("middle", &root)->transform();
    Transform& leaf = GameObject::Create("leaf", &middle)->transform();
    struct Case {
        const char* name;
        Transform* child;
        Transform* parent;
    };
    const Case cases[] = {
        {"itself", &middle, &middle},
        {"its child", &middle, &leaf},
        {"its grandchild", &root, &leaf},
    };
    // The cases share one hierarchy, so the checks after each refusal also make sure that the next
    // case starts from the same shape.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.child->SetParent(c.parent);
            ADD_FAILURE() << "accepted";
        } catch (const std::logic_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("cannot become a child of its own"));
        }
        EXPECT_EQ(root.Parent(), nullptr);
        EXPECT_EQ(middle.Parent(), &root);
        EXPECT_EQ(leaf.Parent(), &middle);
        EXPECT_EQ(root.ChildCount(), 1);
        EXPECT_EQ(middle.ChildCount(), 1);
    }
}

TEST(Transform, InverseTransformPointUndoesTransformPoint) {
    Engine engine;
    // A turn of 90 degrees about up takes +z to +x and +x to -z.
    GameObject* parent = Posed({"parent", {1, 0, 0}, {0, 90, 0}, {2, 2, 2}});
    Transform& t = parent->transform();
    // Scale, then turn, then move: (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2) and shifts
    // to (1, 0, -2). The inverse undoes these in the opposite order.
    ExpectNear(t.TransformPoint({1, 0, 0}), {1, 0, -2}, "known point");
    ExpectNear(t.InverseTransformPoint({1, 0, -2}), {1, 0, 0}, "known point back");

    // The child's uneven scale makes the order matter: its inverse has to undo the rotation before
    // dividing by the scale, or the round trip misses.
    Transform& child = Posed({"child", {0, 3, 1}, {10, -30, 5}, {1, 0.5f, 1}}, &t)->transform();
    const Vector3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}, {10, -10, 0.25f}};
    for (Transform* frame : {&t, &child}) {
        for (Vector3 p : points) {
            SCOPED_TRACE(::testing::Message() << frame->gameObject().Name() << " at (" << p.x
                                              << ", " << p.y << ", " << p.z << ")");
            ExpectNear(frame->InverseTransformPoint(frame->TransformPoint(p)), p, "round trip");
            ExpectNear(frame->TransformPoint(frame->InverseTransformPoint(p)), p, "other way");
        }
    }
}

}  // namespace
}  // namespace aero::test
