/*
 * Six authoring commands that share one path. Each public function hands its command name and an
 * IslandGeneration method to Run, which finds the generator, calls the method on it and prints the
 * generator's position and its three object lists. The report covers the whole state, so it also
 * shows lists the command did not touch.
 */
#include "game/world/island_authoring.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/world/island_generation.h"

namespace aero {
namespace {

// The heading counts every reference in the list, but one whose object is gone prints no line, so
// the count can be higher than the number of lines below it.
void PrintObjects(std::ostream& out, const char* what, const std::vector<Ref<GameObject>>& list) {
    out << what << ": " << list.size() << "\n";
    for (const Ref<GameObject>& ref : list) {
        if (const GameObject* object = ref.Get()) {
            const Vector3 p = object->transform().Position();
            out << "  " << object->Name() << " at (" << p.x << ", " << p.y << ", " << p.z << ")\n";
        }
    }
}

// `operation` is a pointer to a member function, so a further command needs only a wrapper with
// its name and method. It must take no arguments and return nothing.
int Run(Engine& engine, std::ostream& out, std::ostream& err, const char* command,
        void (IslandGeneration::*operation)()) {
    auto* generator = engine.FindObjectOfType<IslandGeneration>(true);
    if (!generator) {
        err << command << ": the scene has no IslandGeneration\n";
        return 1;
    }
    // GenerateIslands throws on an empty template list, after it has destroyed the old islands.
    // The command then ends with 1 and prints no lists, although the scene has changed.
    try {
        (generator->*operation)();
    } catch (const std::exception& error) {
        err << command << ": " << error.what() << "\n";
        return 1;
    }
    // Read after the operation, since building or destroying islands moves the generator.
    const Vector3 p = generator->transform().Position();
    out << command << ": generator at (" << p.x << ", " << p.y << ", " << p.z << ")\n";
    PrintObjects(out, "islands", generator->generatedObjects);
    PrintObjects(out, "clouds", generator->clouds);
    PrintObjects(out, "danger zone", generator->dangerZoneClouds);
    return 0;
}

}  // namespace

int RunGenerateIslands(Engine& engine, std::ostream& out, std::ostream& err) {
    return Run(engine, out, err, "generate-islands", &IslandGeneration::GenerateIslands);
}

int RunDestroyIslands(Engine& engine, std::ostream& out, std::ostream& err) {
    return Run(engine, out, err, "destroy-islands", &IslandGeneration::DestroyIslands);
}

int RunGenerateClouds(Engine& engine, std::ostream& out, std::ostream& err) {
    return Run(engine, out, err, "generate-clouds", &IslandGeneration::GenerateClouds);
}

int RunRemoveClouds(Engine& engine, std::ostream& out, std::ostream& err) {
    return Run(engine, out, err, "remove-clouds", &IslandGeneration::RemoveClouds);
}

int RunGenerateDangerZone(Engine& engine, std::ostream& out, std::ostream& err) {
    return Run(engine, out, err, "generate-danger-zone", &IslandGeneration::GenerateDangerZone);
}

int RunDestroyDangerZone(Engine& engine, std::ostream& out, std::ostream& err) {
    return Run(engine, out, err, "destroy-danger-zone", &IslandGeneration::DestroyDangerZone);
}

}  // namespace aero
