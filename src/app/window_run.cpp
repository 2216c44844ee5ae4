#include "app/window_run.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "content/models/model_library.h"
#include "content/scenes.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/device/data_folder.h"
#include "platform/input/input_script.h"
#include "platform/input/input_script_player.h"
#include "platform/random/random.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/window/window.h"

namespace aero {

namespace {
constexpr std::string_view kOceanModel = "world_ocean";
}  // namespace

const Mesh* GameModelFor(const GameObject& object) {
    if (const Mesh* mesh = ModelLibrary::Find(object.Name())) {
        return mesh;
    }
    const Transform* parent = object.GetComponent<Transform>()->Parent();
    if (object.Name() == "Propeller" && parent) {
        return ModelLibrary::Find(parent->gameObject().Name() +
                                  std::string(ModelLibrary::kPropellerSuffix));
    }
    return nullptr;
}

int RunWindow(const CommandLine& options, std::ostream& err) {
    constexpr double kFixedStep = 1.0 / 60.0;
    // Longer real frames (a stall, a dragged window) are clamped so the game never leaps.
    constexpr double kMaxFrameTime = 0.1;
    if (options.dataDir) {
        DataFolder::SetOverride(*options.dataDir);
    }
    Random::InitState(options.seed.value_or(0));
    std::optional<InputScript> script;
    if (options.inputScript) {
        script = InputScript::Load(*options.inputScript);
    }

    Engine engine;
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    // A screenshot run should not wait on a display's refresh.
    windowOptions.vsync = !options.screenshot;
    Window window(windowOptions);
    GlRenderer renderer(GameModelFor);

    RegisterGameContent(engine.Scenes());
    engine.Scenes().LoadScene(kGameSceneName);
    // The planet's sea is pure backdrop, so the scene carries no object for it; draw one here.
    if (ModelLibrary::Find(kOceanModel)) {
        GameObject* ocean = GameObject::Create(std::string(kOceanModel));
        engine.DontDestroyOnLoad(*ocean);
    }
    if (options.autoplay) {
        GameObject* pilot = GameObject::Create("Autopilot");
        pilot->AddComponent<Autopilot>();
        engine.DontDestroyOnLoad(*pilot);
    }
    if (script) {
        GameObject* driver = GameObject::Create("InputScript");
        driver->AddComponent<InputScriptPlayer>(std::move(*script), 0.0);
        engine.DontDestroyOnLoad(*driver);
    }

    double clock = 0.0;
    double last = Window::Seconds();
    for (int frame = 1; !options.screenshot || frame <= options.frames; ++frame) {
        if (!window.PumpEvents()) {
            return 0;
        }
        if (options.screenshot) {
            clock = frame * kFixedStep;
        } else {
            const double now = Window::Seconds();
            clock += std::min(now - last, kMaxFrameTime);
            last = now;
        }
        engine.AdvanceTo(clock);
        renderer.Render(engine, window.Width(), window.Height());
        if (options.screenshot && frame == options.frames) {
            glFinish();
            const auto pixels = window.ReadBackBuffer();
            if (!stbi_write_png(options.screenshot->c_str(), window.Width(), window.Height(), 3,
                                pixels.data(), window.Width() * 3)) {
                err << "aerolancet: cannot write " << *options.screenshot << '\n';
                return 1;
            }
        }
        window.SwapBuffers();
    }
    return 0;
}

}  // namespace aero
