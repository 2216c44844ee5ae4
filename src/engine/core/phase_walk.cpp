#include "engine/core/phase_walk.h"

#include <algorithm>

namespace aero::detail {

void PhaseWalk::Insert(Behaviour& behaviour, Key key) {
    auto at = std::upper_bound(joiners_.begin(), joiners_.end(), key,
                               [](Key k, const Entry& e) { return Before(k, e.key); });
    joiners_.insert(at, Entry{key, &behaviour});
    ++live_;
    ++version_;
}

void PhaseWalk::Erase(Key key) {
    auto same = [&](const Entry& e) {
        return e.key.order == key.order && e.key.serial == key.serial;
    };
    auto below = [](const Entry& e, Key k) { return Before(e.key, k); };
    auto joiner = std::lower_bound(joiners_.begin(), joiners_.end(), key, below);
    if (joiner != joiners_.end() && same(*joiner)) {
        joiners_.erase(joiner);
        --live_;
        ++version_;
        return;
    }
    // Between two merges a key stands at most once among the members, marked or not.
    auto member = std::lower_bound(members_.begin(), members_.end(), key, below);
    if (member != members_.end() && same(*member) && member->behaviour != nullptr) {
        member->behaviour = nullptr;
        ++left_;
        --live_;
        ++version_;
    }
}

std::size_t PhaseWalk::JoinerAfter(Key key) const {
    auto at = std::upper_bound(joiners_.begin(), joiners_.end(), key,
                               [](Key k, const Entry& e) { return Before(k, e.key); });
    return static_cast<std::size_t>(at - joiners_.begin());
}

void PhaseWalk::Consolidate() {
    // A few joiners and leavers cost a walk less than a merge of every member would.
    if (joiners_.size() + left_ <= kMergeAbove) {
        return;
    }
    merged_.clear();
    merged_.reserve(live_);
    auto joiner = joiners_.begin();
    for (const Entry& member : members_) {
        if (member.behaviour == nullptr) {
            continue;
        }
        while (joiner != joiners_.end() && Before(joiner->key, member.key)) {
            merged_.push_back(*joiner++);
        }
        merged_.push_back(member);
    }
    merged_.insert(merged_.end(), joiner, joiners_.end());
    members_.swap(merged_);
    joiners_.clear();
    left_ = 0;
}

}  // namespace aero::detail
