#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace aero::detail {

/// Broadphase leaves binned into cubes of one size, so that a small box finds the leaves whose
/// bounds it meets by looking in the few cubes it covers instead of walking the broadphase's
/// trees. It answers as that walk does: the same leaves, their bounds tested by the same
/// Intersect, handed over in the walk's order (the moving tree before the resting one; within a
/// tree depth first, a node's second child before its first).
///
/// The bins hold the bounds the leaves had when they were added: start again whenever a leaf
/// moves, joins or leaves the broadphase. The order is read from the trees as they are at the
/// query.
class LeafGrid {
  public:
    /// A bullet's sweep of one frame fits in a cube or two, a plane's bounds in two to four.
    static constexpr float kCellSize = 16.0f;
    /// The most cubes a box may cover, and the most leaves a box may meet; beyond either the grid
    /// declines and the caller walks the trees.
    static constexpr int kMaxCells = 8;
    static constexpr int kMaxFound = 32;

    /// Empties the grid.
    void Clear();
    /// Bins one leaf of the broadphase; Finish after the last.
    void Add(const btDbvtProxy& proxy);
    /// Makes the leaves added since Clear findable.
    void Finish();

    /// Hands `visit` every added leaf whose bounds meet `box`, in walk order, leaving out the
    /// resting tree's unless `searchResting`. Returns false without visiting any when it cannot
    /// answer (a box too large or not finite, a leaf not finite, too many leaves met).
    template <class Visit>
    bool VisitTouching(const btDbvtVolume& box, bool searchResting, Visit visit) const {
        const btDbvtProxy* found[kMaxFound];
        const int count = Find(box, searchResting, found);
        for (int i = 0; i < count; ++i) {
            visit(found[i]);
        }
        return count >= 0;
    }

  private:
    struct Cell {
        std::uint64_t key = 0;    // zero for an empty slot
        std::uint32_t begin = 0;  // the cube's leaves are placed_[begin, end)
        std::uint32_t end = 0;
    };
    struct Member {
        std::uint64_t key;
        const btDbvtProxy* proxy;
    };

    /// The leaves meeting `box` into `found` in walk order and their count, or -1.
    int Find(const btDbvtVolume& box, bool searchResting, const btDbvtProxy** found) const;
    const Cell* Lookup(std::uint64_t key) const;
    /// The slot of `key`, taken for it if it has none.
    Cell& Claim(std::uint64_t key);

    std::vector<Member> members_;             // each leaf once per cube it covers, as added
    std::vector<const btDbvtProxy*> placed_;  // the same, by cube, once Finish has run
    std::vector<const btDbvtProxy*> large_;   // leaves over more than kMaxCells cubes
    std::vector<Cell> table_;                 // open addressing, a power of two long
    bool usable_ = true;                      // false once a leaf is not finite
};

}  // namespace aero::detail
