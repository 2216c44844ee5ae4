#include "app/authoring_run.h"

#include "engine/core/engine.h"
#include "scenes/scenes.h"

namespace aero {

int RunOnGameScene(const std::function<int(Engine&, std::ostream&, std::ostream&)>& command,
                   std::ostream& out, std::ostream& err) {
    Engine engine;
    RegisterGameContent(engine.Scenes());
    engine.Scenes().LoadScene(kGameSceneName);
    // The load lands at the end of the first frame; everything has started after the second.
    engine.AdvanceTo(1.0 / 60.0);
    engine.AdvanceTo(2.0 / 60.0);
    return command(engine, out, err);
}

}  // namespace aero
