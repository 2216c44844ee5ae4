#pragma once

#include <cstdint>
#include <vector>

namespace aero {

class Behaviour;

namespace detail {

/// The behaviours taking part in one per-frame phase, in execution order and then in the order in
/// which they joined the frame. A walk visits the members in that order and tolerates members
/// joining or leaving while it runs: one that leaves before its turn is not visited, one that
/// joins behind the walk's position is.
///
/// Pooled objects leave and join all the time, usually in the middle of the order, so neither
/// moves the bulk of the members: one leaving is only marked, one joining waits in a short sorted
/// side list, and a walk merges both into the members before it starts once there are more than
/// a few. A change costs what the side list holds; a walk costs what takes part.
class PhaseWalk {
  public:
    struct Key {
        int order = 0;
        std::uint64_t serial = 0;
    };

    void Insert(Behaviour& behaviour, Key key);
    void Erase(Key key);
    std::size_t Size() const { return live_; }

    template <class Visit>
    void Walk(Visit visit) {
        if (!walking_) {
            Consolidate();
        }
        const bool outer = !walking_;
        walking_ = true;
        struct Done {
            PhaseWalk& walk;
            bool outer;
            ~Done() {
                if (outer) {
                    walk.walking_ = false;
                }
            }
        } done{*this, outer};
        // Members stay where they are during a walk (leaving only marks them), so `i` needs no
        // repair; the side list may change under a visit, so `j` is found again after each one.
        std::size_t i = 0;
        std::size_t j = 0;
        for (;;) {
            while (i < members_.size() && members_[i].behaviour == nullptr) {
                ++i;
            }
            const bool haveMember = i < members_.size();
            const bool haveJoiner = j < joiners_.size();
            if (!haveMember && !haveJoiner) {
                return;
            }
            const bool takeJoiner =
                haveJoiner && (!haveMember || Before(joiners_[j].key, members_[i].key));
            const Entry entry = takeJoiner ? joiners_[j] : members_[i];
            const std::uint64_t version = version_;
            if (takeJoiner) {
                ++j;
            } else {
                ++i;
            }
            visit(*entry.behaviour);
            if (version != version_) {
                j = JoinerAfter(entry.key);
            }
        }
    }

  private:
    static constexpr std::size_t kMergeAbove = 32;

    struct Entry {
        Key key;
        Behaviour* behaviour;  // null once it has left
    };

    static bool Before(Key a, Key b) {
        return a.order != b.order ? a.order < b.order : a.serial < b.serial;
    }
    /// Index of the first joiner that comes after `key`.
    std::size_t JoinerAfter(Key key) const;
    /// Merges the joiners into the members and drops those that left.
    void Consolidate();

    std::vector<Entry> members_;  // sorted; may hold left ones
    std::vector<Entry> joiners_;  // sorted; none left
    std::size_t live_ = 0;
    std::size_t left_ = 0;  // marked members
    std::uint64_t version_ = 0;
    bool walking_ = false;
};

}  // namespace detail
}  // namespace aero
