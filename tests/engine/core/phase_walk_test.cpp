// The phase walk against a plain ordered map: random joins, leaves and walks that change the
// members while they run must visit exactly what the map's walk visits, in the same order.
#include "engine/core/phase_walk.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"

namespace aero::test {
namespace {

using detail::PhaseWalk;
using Ordered = std::pair<int, std::uint64_t>;

class Member : public Behaviour {};

/// The reference: after each visit, the next member is the first whose key comes after it.
std::vector<Behaviour*> ReferenceWalk(std::map<Ordered, Behaviour*>& members,
                                      const std::function<void(Ordered)>& during) {
    std::vector<Behaviour*> seen;
    auto next = members.begin();
    while (next != members.end()) {
        const Ordered key = next->first;
        seen.push_back(next->second);
        during(key);
        next = members.upper_bound(key);
    }
    return seen;
}

TEST(PhaseWalk, MatchesAnOrderedMapUnderRandomJoinsLeavesAndWalks) {
    Engine engine;
    constexpr int kBehaviours = 48;
    std::vector<Behaviour*> behaviours;
    std::vector<Ordered> keys;
    for (int i = 0; i < kBehaviours; ++i) {
        behaviours.push_back(GameObject::Create("member")->AddComponent<Member>());
        keys.emplace_back(i % 3 - 1, static_cast<std::uint64_t>(100 - i));
    }
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        PhaseWalk walk;
        std::map<Ordered, Behaviour*> reference;
        // Toggles member i in both, as a join or a leave.
        auto toggle = [&](int i) {
            const PhaseWalk::Key key{keys[i].first, keys[i].second};
            if (reference.erase(keys[i]) == 1) {
                walk.Erase(key);
            } else {
                reference.emplace(keys[i], behaviours[i]);
                walk.Insert(*behaviours[i], key);
            }
        };
        for (int round = 0; round < 60; ++round) {
            const int changes = static_cast<int>(random() % 12);
            for (int c = 0; c < changes; ++c) {
                toggle(static_cast<int>(random() % kBehaviours));
            }
            // The same changes, drawn once per visit, for both walks.
            std::vector<std::vector<int>> plan;
            for (int v = 0; v < kBehaviours; ++v) {
                std::vector<int> during;
                for (unsigned n = random() % 3; n > 0; --n) {
                    during.push_back(static_cast<int>(random() % kBehaviours));
                }
                plan.push_back(during);
            }
            // The reference runs on a copy first, then the walk changes the real pair in step.
            std::map<Ordered, Behaviour*> copy = reference;
            std::size_t visit = 0;
            const std::vector<Behaviour*> expected = ReferenceWalk(copy, [&](Ordered) {
                for (int i : plan[visit % plan.size()]) {
                    if (copy.erase(keys[i]) == 0) {
                        copy.emplace(keys[i], behaviours[i]);
                    }
                }
                ++visit;
            });
            std::vector<Behaviour*> seen;
            visit = 0;
            walk.Walk([&](Behaviour& b) {
                seen.push_back(&b);
                for (int i : plan[visit % plan.size()]) {
                    toggle(i);
                }
                ++visit;
            });
            ASSERT_EQ(seen, expected) << "seed " << seed << ", round " << round;
            ASSERT_EQ(walk.Size(), reference.size()) << "seed " << seed << ", round " << round;
        }
    }
}

}  // namespace
}  // namespace aero::test
