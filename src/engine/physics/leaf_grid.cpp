#include "engine/physics/leaf_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace aero::detail {
namespace {

// Bounds beyond this are not binned (the cube numbers must fit 21 bits each): such a leaf is
// tested by every query, and such a box is left to the tree walk.
constexpr float kReach = 1.0e6f;
constexpr float kInverseCell = 1.0f / LeafGrid::kCellSize;
constexpr std::int32_t kBias = std::int32_t{1} << 20;

/// The cube number along one axis; `coordinate` is within kReach.
std::int32_t CubeOf(float coordinate) {
    const float t = coordinate * kInverseCell;
    const auto truncated = static_cast<std::int32_t>(t);
    return t < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

enum class Reach { Within, Beyond, NotANumber };

Reach ReachOf(const btDbvtVolume& v) {
    Reach reach = Reach::Within;
    for (int i = 0; i < 3; ++i) {
        for (const float c : {v.Mins()[i], v.Maxs()[i]}) {
            if (std::isnan(c)) {
                return Reach::NotANumber;
            }
            if (!(std::fabs(c) < kReach)) {
                reach = Reach::Beyond;
            }
        }
    }
    return reach;
}

struct CubeRange {
    std::int32_t low[3];
    std::int32_t high[3];

    CubeRange(const std::int32_t (&l)[3], const std::int32_t (&h)[3])
        : low{l[0], l[1], l[2]}, high{h[0], h[1], h[2]} {}
    explicit CubeRange(const btDbvtVolume& v) {
        for (int i = 0; i < 3; ++i) {
            low[i] = CubeOf(v.Mins()[i]);
            high[i] = CubeOf(v.Maxs()[i]);
        }
    }
    std::int32_t Cubes() const {
        return (high[0] - low[0] + 1) * (high[1] - low[1] + 1) * (high[2] - low[2] + 1);
    }
};

std::uint64_t Key(std::int32_t x, std::int32_t y, std::int32_t z) {
    // Never zero, which marks an empty slot: every number is biased well above it.
    return static_cast<std::uint64_t>(x + kBias) << 42 |
           static_cast<std::uint64_t>(y + kBias) << 21 | static_cast<std::uint64_t>(z + kBias);
}

std::size_t Slot(std::uint64_t key, std::size_t mask) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;
}

bool Resting(const btDbvtProxy& proxy) {
    return proxy.stage == btDbvtBroadphase::STAGECOUNT;
}

int Depth(const btDbvtNode* node) {
    int depth = 0;
    for (; node->parent != nullptr; node = node->parent) {
        ++depth;
    }
    return depth;
}

/// Whether the broadphase's walk meets leaf a before leaf b.
bool WalkMeetsFirst(const btDbvtProxy* a, const btDbvtProxy* b) {
    if (Resting(*a) != Resting(*b)) {
        return !Resting(*a);
    }
    const btDbvtNode* x = a->leaf;
    const btDbvtNode* y = b->leaf;
    int dx = Depth(x);
    int dy = Depth(y);
    for (; dx > dy; --dx) {
        x = x->parent;
    }
    for (; dy > dx; --dy) {
        y = y->parent;
    }
    while (x->parent != y->parent) {
        x = x->parent;
        y = y->parent;
    }
    // Siblings under one node: the walk pushes the first child, then the second, and pops.
    return x == x->parent->childs[1];
}

}  // namespace

void LeafGrid::Clear() {
    members_.clear();
    large_.clear();
    usable_ = true;
}

void LeafGrid::Add(const btDbvtProxy& proxy) {
    const btDbvtVolume& v = proxy.leaf->volume;
    const Reach reach = ReachOf(v);
    if (reach == Reach::NotANumber) {
        // The trees' inner bounds need not hold such a leaf, so only their walk knows whether
        // it is met.
        usable_ = false;
        return;
    }
    const CubeRange r(v);
    if (reach == Reach::Beyond || r.Cubes() > kMaxCells) {
        large_.push_back(&proxy);
        return;
    }
    for (std::int32_t x = r.low[0]; x <= r.high[0]; ++x) {
        for (std::int32_t y = r.low[1]; y <= r.high[1]; ++y) {
            for (std::int32_t z = r.low[2]; z <= r.high[2]; ++z) {
                members_.push_back({Key(x, y, z), &proxy});
            }
        }
    }
}

LeafGrid::Cell& LeafGrid::Claim(std::uint64_t key) {
    const std::size_t mask = table_.size() - 1;
    std::size_t slot = Slot(key, mask);
    while (table_[slot].key != key && table_[slot].key != 0) {
        slot = (slot + 1) & mask;
    }
    table_[slot].key = key;
    return table_[slot];
}

void LeafGrid::Finish() {
    // Counted into the table, then placed by cube: no sort.
    table_.assign(std::bit_ceil(std::max<std::size_t>(16, members_.size() * 2)), Cell{});
    for (const Member& m : members_) {
        ++Claim(m.key).end;
    }
    std::uint32_t offset = 0;
    for (Cell& cell : table_) {
        cell.begin = offset;
        offset += cell.end;
        cell.end = cell.begin;
    }
    placed_.resize(members_.size());
    for (const Member& m : members_) {
        placed_[Claim(m.key).end++] = m.proxy;
    }
}

const LeafGrid::Cell* LeafGrid::Lookup(std::uint64_t key) const {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t slot = Slot(key, mask);; slot = (slot + 1) & mask) {
        const Cell& cell = table_[slot];
        if (cell.key == key) {
            return &cell;
        }
        if (cell.key == 0) {
            return nullptr;
        }
    }
}

int LeafGrid::Find(const btDbvtVolume& box, bool searchResting, const btDbvtProxy** found) const {
    if (!usable_ || table_.empty()) {
        return -1;
    }
    std::int32_t low[3];
    std::int32_t high[3];
    for (int i = 0; i < 3; ++i) {
        // Also false for a bound that is not a number.
        if (!(std::fabs(box.Mins()[i]) < kReach && std::fabs(box.Maxs()[i]) < kReach)) {
            return -1;
        }
        low[i] = CubeOf(box.Mins()[i]);
        high[i] = CubeOf(box.Maxs()[i]);
    }
    const std::int32_t cubes =
        (high[0] - low[0] + 1) * (high[1] - low[1] + 1) * (high[2] - low[2] + 1);
    if (cubes > kMaxCells) {
        return -1;
    }
    const CubeRange r{low, high};
    int count = 0;
    auto meets = [&](const btDbvtProxy& proxy) {
        return (searchResting || !Resting(proxy)) && Intersect(proxy.leaf->volume, box);
    };
    for (std::int32_t x = r.low[0]; x <= r.high[0]; ++x) {
        for (std::int32_t y = r.low[1]; y <= r.high[1]; ++y) {
            for (std::int32_t z = r.low[2]; z <= r.high[2]; ++z) {
                const Cell* cell = Lookup(Key(x, y, z));
                if (cell == nullptr) {
                    continue;
                }
                for (std::uint32_t i = cell->begin; i < cell->end; ++i) {
                    const btDbvtProxy* proxy = placed_[i];
                    if (!meets(*proxy)) {
                        continue;
                    }
                    // A leaf over several of the box's cubes is taken in one only: the cube of
                    // the lowest corner the two share.
                    const btDbvtVolume& v = proxy->leaf->volume;
                    if (cubes > 1 && (CubeOf(std::max(v.Mins()[0], box.Mins()[0])) != x ||
                                      CubeOf(std::max(v.Mins()[1], box.Mins()[1])) != y ||
                                      CubeOf(std::max(v.Mins()[2], box.Mins()[2])) != z)) {
                        continue;
                    }
                    if (count == kMaxFound) {
                        return -1;
                    }
                    found[count++] = proxy;
                }
            }
        }
    }
    for (const btDbvtProxy* proxy : large_) {
        if (meets(*proxy)) {
            if (count == kMaxFound) {
                return -1;
            }
            found[count++] = proxy;
        }
    }
    // Rarely more than one or two.
    for (int i = 1; i < count; ++i) {
        const btDbvtProxy* proxy = found[i];
        int at = i;
        for (; at > 0 && WalkMeetsFirst(proxy, found[at - 1]); --at) {
            found[at] = found[at - 1];
        }
        found[at] = proxy;
    }
    return count;
}

}  // namespace aero::detail
