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
    // In place, so that a merge touches the members once and no second buffer: first the members
    // that left are squeezed out, then the joiners are merged in from the back.
    const auto kept = std::remove_if(members_.begin(), members_.end(),
                                     [](const Entry& e) { return e.behaviour == nullptr; });
    auto member = static_cast<std::ptrdiff_t>(kept - members_.begin());
    auto joiner = static_cast<std::ptrdiff_t>(joiners_.size());
    members_.resize(static_cast<std::size_t>(member + joiner));
    for (auto out = static_cast<std::ptrdiff_t>(members_.size()); joiner > 0;) {
        const Entry& next = joiners_[static_cast<std::size_t>(joiner - 1)];
        if (member > 0 && Before(next.key, members_[static_cast<std::size_t>(member - 1)].key)) {
            members_[static_cast<std::size_t>(--out)] =
                members_[static_cast<std::size_t>(--member)];
        } else {
            members_[static_cast<std::size_t>(--out)] = next;
            --joiner;
        }
    }
    joiners_.clear();
    left_ = 0;
}

}  // namespace aero::detail
