// The registry behind FindObjectOfType and FindObjectsOfType: for each queried type, the
// components of that type, kept as components are attached and pruned as they are deleted, so a
// query costs what it finds rather than a walk over the whole scene.
#include <algorithm>
#include <utility>

#include "engine/core/engine.h"

namespace aero {
namespace {

/// Where a component stands in a scan of the scene: its object's place, then its own.
std::pair<std::size_t, std::size_t> ScanPosition(const Component& component,
                                                 std::size_t objectIndex) {
    const auto& components = component.gameObject().Components();
    std::size_t own = 0;
    while (own < components.size() && components[own].get() != &component) {
        ++own;
    }
    return {objectIndex, own};
}

}  // namespace

bool Engine::Listed(const TypeMember& member, bool includeInactive) {
    const GameObject& object = member.component->gameObject();
    return !object.IsDestroyed() && (includeInactive || object.ActiveInHierarchy());
}

void Engine::IndexComponent(Component& component) {
    for (TypeQuery& query : typeQueries_) {
        if (void* match = query.cast(component)) {
            if (!query.members.empty() && query.sorted) {
                // Only a component added to an object older than the newest member is out of
                // order (or any, once that member has gone).
                const TypeMember& last = query.members.back();
                query.sorted = ObjectRegistry::Find(last.id) == last.component &&
                               last.component->gameObject().engineIndex_ <=
                                   component.gameObject().engineIndex_;
            }
            query.members.push_back({component.Id(), &component, match});
        }
    }
}

const std::vector<Engine::TypeMember>& Engine::TypeMembersOf(detail::TypeKeyValue type,
                                                             void* (*cast)(Component&)) const {
    auto found = std::find_if(typeQueries_.begin(), typeQueries_.end(),
                              [type](const TypeQuery& q) { return q.type == type; });
    if (found == typeQueries_.end()) {
        TypeQuery query{type, cast, {}, true, objectOrderEpoch_};
        for (const auto& object : objects_) {
            for (const auto& component : object->Components()) {
                if (void* match = cast(*component)) {
                    query.members.push_back({component->Id(), component.get(), match});
                }
            }
        }
        typeQueries_.push_back(std::move(query));
        return typeQueries_.back().members;
    }
    TypeQuery& query = *found;
    std::erase_if(query.members,
                  [](const TypeMember& m) { return ObjectRegistry::Find(m.id) != m.component; });
    if (!query.sorted || query.orderEpoch != objectOrderEpoch_) {
        std::vector<std::pair<std::pair<std::size_t, std::size_t>, TypeMember>> keyed;
        keyed.reserve(query.members.size());
        for (const TypeMember& member : query.members) {
            keyed.emplace_back(
                ScanPosition(*member.component, member.component->gameObject().engineIndex_),
                member);
        }
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            query.members[i] = keyed[i].second;
        }
        query.sorted = true;
        query.orderEpoch = objectOrderEpoch_;
    }
    return query.members;
}

}  // namespace aero
