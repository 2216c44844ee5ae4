/*
 * Makes the island and cloud templates and hands them to the generator it creates. Each template
 * is a function static, built on the first call and returned by reference from then on, which is
 * why the generator can hold plain pointers to them.
 */
#include "scenes/scenery/island_field.h"

#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "game/world/island_generation.h"

namespace aero {
namespace {

void SetScale(GameObject& root, float scale) {
    root.transform().SetLocalScale(Vector3(scale, scale, scale));
}

}  // namespace

const ObjectTemplate& IslandField::RoundIsland() {
    // The setup callback is empty because this model needs no scale of its own; the build sizes
    // it.
    static const ObjectTemplate made(kRoundIslandModel, [](GameObject&) {});
    return made;
}

const ObjectTemplate& IslandField::LongIsland() {
    static const ObjectTemplate made(kLongIslandModel, [](GameObject&) {});
    return made;
}

const ObjectTemplate& IslandField::TwinIsland() {
    static const ObjectTemplate made(kTwinIslandModel, [](GameObject&) {});
    return made;
}

const ObjectTemplate& IslandField::Atoll() {
    // The callback sets the fixed scale on the root, so a model authored one unit across comes out
    // 14 across.
    static const ObjectTemplate made(kAtollModel,
                                     [](GameObject& root) { SetScale(root, kAtollScale); });
    return made;
}

const ObjectTemplate& IslandField::LighthouseRock() {
    static const ObjectTemplate made(
        kLighthouseRockModel, [](GameObject& root) { SetScale(root, kLighthouseRockScale); });
    return made;
}

const ObjectTemplate& IslandField::Cloud() {
    static const ObjectTemplate made(kCloudModel, [](GameObject&) {});
    return made;
}

const ObjectTemplate& IslandField::DangerCloud() {
    static const ObjectTemplate made(kDangerCloudModel, [](GameObject&) {});
    return made;
}

std::vector<GeneratedTemplate> IslandField::IslandTemplates() {
    // The flag is canBeScaled. It must stay false for a template whose callback calls SetScale, as
    // its size is already final.
    return {
        {&RoundIsland(), true}, {&LongIsland(), true},      {&TwinIsland(), true},
        {&Atoll(), false},      {&LighthouseRock(), false},
    };
}

IslandGeneration* BuildIslandField(GameEvents& events) {
    auto* generator =
        GameObject::Create(IslandField::kGeneratorName)->AddComponent<IslandGeneration>();
    generator->gameEvents = &events;
    // The list is returned by value, but the templates its entries point to are the statics above,
    // so the pointers outlast the list.
    generator->islandTemplates = IslandField::IslandTemplates();
    generator->cloudTemplate = &IslandField::Cloud();
    generator->dangerCloud = &IslandField::DangerCloud();
    generator->cloudHeight = IslandField::kCloudHeight;
    return generator;
}

}  // namespace aero
