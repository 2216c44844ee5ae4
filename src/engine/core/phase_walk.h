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
class PhaseWalk {
  public:
    struct Key {
        int order = 0;
        std::uint64_t serial = 0;
    };

    void Insert(Behaviour& behaviour, Key key);
    void Erase(Key key);
    std::size_t Size() const { return entries_.size(); }

    template <class Visit>
    void Walk(Visit visit) {
        std::size_t i = 0;
        while (i < entries_.size()) {
            const Entry entry = entries_[i];
            const std::uint64_t version = version_;
            visit(*entry.behaviour);
            i = version == version_ ? i + 1 : After(entry.key);
        }
    }

  private:
    struct Entry {
        Key key;
        Behaviour* behaviour;
    };

    /// Index of the first member that comes after `key`.
    std::size_t After(Key key) const;

    std::vector<Entry> entries_;
    std::uint64_t version_ = 0;
};

}  // namespace detail
}  // namespace aero
