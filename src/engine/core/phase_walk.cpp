#include "engine/core/phase_walk.h"

#include <algorithm>

namespace aero::detail {
namespace {

bool Before(PhaseWalk::Key a, PhaseWalk::Key b) {
    return a.order != b.order ? a.order < b.order : a.serial < b.serial;
}

}  // namespace

void PhaseWalk::Insert(Behaviour& behaviour, Key key) {
    auto at = std::upper_bound(entries_.begin(), entries_.end(), key,
                               [](Key k, const Entry& e) { return Before(k, e.key); });
    entries_.insert(at, Entry{key, &behaviour});
    ++version_;
}

void PhaseWalk::Erase(Key key) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& e, Key k) { return Before(e.key, k); });
    if (at != entries_.end() && at->key.order == key.order && at->key.serial == key.serial) {
        entries_.erase(at);
        ++version_;
    }
}

std::size_t PhaseWalk::After(Key key) const {
    auto at = std::upper_bound(entries_.begin(), entries_.end(), key,
                               [](Key k, const Entry& e) { return Before(k, e.key); });
    return static_cast<std::size_t>(at - entries_.begin());
}

}  // namespace aero::detail
