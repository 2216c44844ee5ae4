#include "app/window_run.h"

#include <epoxy/gl.h>
#include <time.h>
#include <unistd.h>

#include "app/backend_link.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/run_harness.h"
#include "app/run_setup.h"
#include "app/screen_point.h"
#include "assets/models/model_library.h"
#include "desktop/gl/gl_renderer.h"
#include "desktop/gl/gl_ui_renderer.h"
#include "desktop/openal/openal_audio_device.h"
#include "desktop/window/window.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/input/stick_dead_zone.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/manager/game_manager.h"
#include "game/screens/start_ui.h"
#include "scenes/content_prewarm.h"
#include "scenes/planet_scene.h"
#include "scenes/scenes.h"

namespace aero {

namespace {

constexpr std::string_view kOceanModel = "world_ocean";
constexpr std::string_view kFieldSeaModel = "field_sea";
// The island field's islands stand at this height about the world's centre, seen from the menu.
constexpr float kFieldSeaLevel = -50.f;

/// Seconds since the kernel started this process, so loading the program's libraries counts.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The command name may hold spaces; the fields after it are plain numbers.
    const auto close = line.rfind(')');
    timespec now{};
    if (close == std::string::npos || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return 0.0;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // starttime is field 22 of the line; the state is field 3, the first after the name.
    int index = 2;
    while (index < 22 && fields >> field) {
        ++index;
    }
    if (index != 22) {
        return 0.0;
    }
    const double ticks = std::strtod(field.c_str(), nullptr);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
           ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// "shots/run.png" and frame 60 give "shots/run-00060.png".
std::string SequencePath(const std::string& path, int frame) {
    const std::filesystem::path file(path);
    std::ostringstream name;
    name << file.stem().string() << '-' << std::setw(5) << std::setfill('0') << frame
         << file.extension().string();
    return (file.parent_path() / name.str()).string();
}

bool WritePng(const std::string& path, const Window& window) {
    const auto pixels = window.ReadBackBuffer();
    return stbi_write_png(path.c_str(), window.Width(), window.Height(), 3, pixels.data(),
                          window.Width() * 3) != 0;
}

/// Puts the model library on the GPU a little each frame once it is built, so that the splash
/// carries the upload instead of the game scene's first frame, which shows hundreds of models.
class LibraryUpload {
  public:
    static constexpr double kSecondsPerFrame = 0.002;

    void Step(GlRenderer& renderer) {
        const std::vector<std::string>& names = ModelLibrary::ModelNames();
        const double until = Window::Seconds() + kSecondsPerFrame;
        while (next_ < names.size() && Window::Seconds() < until) {
            if (const Mesh* mesh = ModelLibrary::Find(names[next_])) {
                renderer.Prepare(*mesh);
            }
            ++next_;
        }
    }

  private:
    std::size_t next_ = 0;
};

bool WriteTexts(const std::string& path, const std::vector<std::string>& texts) {
    std::ofstream file(path);
    for (const std::string& text : texts) {
        file << text << '\n';
    }
    return static_cast<bool>(file.flush());
}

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

GameObject* CreateOcean() {
    if (!ModelLibrary::Find(kOceanModel)) {
        return nullptr;
    }
    GameObject* ocean = GameObject::Create(std::string(kOceanModel));
    Engine::Current().DontDestroyOnLoad(*ocean);
    if (ModelLibrary::Find(kFieldSeaModel)) {
        GameObject* fieldSea = GameObject::Create(std::string(kFieldSeaModel));
        fieldSea->transform().SetPosition({0.f, kFieldSeaLevel, 0.f});
        Engine::Current().DontDestroyOnLoad(*fieldSea);
    }
    return ocean;
}

bool StartMenuTakesInput() {
    const GameManager* manager = GameManager::Instance;
    if (!manager || manager->gameStates != GameStates::MainMenu) {
        return false;
    }
    const StartUI* menu = Engine::Current().FindObjectOfType<StartUI>();
    const Button* start = menu && menu->IsActiveAndEnabled() ? menu->startButton.Get() : nullptr;
    if (!start || !start->interactable || !start->IsActiveAndEnabled()) {
        return false;
    }
    const RectTransform* rect = RectTransform::Of(start->gameObject());
    const std::optional<Vector2> centre = rect ? ScreenCentre(*rect) : std::nullopt;
    if (!centre) {
        return false;
    }
    // A menu still popping in (scaled to nothing) or covered by another screen misses this test.
    const GameObject* hit = EventSystem::Current().Raycast(*centre);
    return hit && hit->transform().IsChildOf(start->transform());
}

int RunWindow(const CommandLine& options, std::ostream& out, std::ostream& err) {
    constexpr double kFixedStep = 1.0 / 60.0;
    // Longer real frames (a stall, a dragged window) are clamped so the game never leaps.
    constexpr double kMaxFrameTime = 0.1;
    constexpr double kMinFrameTime = 1.0 / 144.0;
    std::optional<InputScript> script = PrepareRun(options);

    // Started first: the caches build while the window opens and the splash plays.
    const ContentPrewarm prewarm;
    // Opening a sound device (or finding there is none) takes a while; it happens while the
    // window opens. With no sound device it falls back to the null back end by itself.
    std::future<std::unique_ptr<AudioDevice>> soundDevice = std::async(
        std::launch::async,
        []() -> std::unique_ptr<AudioDevice> { return std::make_unique<OpenALAudioDevice>(); });
    Engine engine;
    BackendLink backend(engine, options);
    // A screenshot is the same every time only when scene preparation runs frame by frame.
    engine.Scenes().SetBackgroundThreads(!options.screenshot);
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    // A screenshot run should not wait on a display's refresh.
    windowOptions.vsync = !options.screenshot;
    Window window(windowOptions);
    engine.Service<AudioSystem>().UseDevice(soundDevice.get());
    // The splash draws no model: until the library is built its frames look none up, so the
    // first frame need not wait for it. A screenshot waits, so that it is the same every time.
    const bool waitForModels = options.screenshot.has_value();
    GlRenderer renderer([&prewarm, waitForModels](const GameObject& object) -> const Mesh* {
        return waitForModels || prewarm.ModelsReady() ? GameModelFor(object) : nullptr;
    });
    GlUiRenderer uiRenderer;

    if (const SettingsStore& settings = SettingsStore::Default();
        settings.HasKey(StickDeadZone::kSettingKey)) {
        engine.Service<InputSystem>().SetStickDeadZone(
            settings.GetFloat(StickDeadZone::kSettingKey));
    }

    RegisterGameContent(engine.Scenes());
    RunHarness harness(engine, options, script, out);
    if (options.scene) {
        engine.Scenes().LoadScene(kPlanetSceneName);
        renderer.SetBackdrop(GlRenderer::Backdrop::Space);
    } else {
        engine.Scenes().LoadScene(kSplashSceneIndex);
    }
    // These outlive the splash's switch to the game scene; the planet viewer has no sea.
    bool oceanMade = options.scene.has_value();
    auto makeOceanOnceModelsAreReady = [&] {
        if (!oceanMade && (waitForModels || prewarm.ModelsReady())) {
            CreateOcean();
            oceanMade = true;
            // Objects seen before the models were ready were told there was none.
            renderer.ForgetLookups();
        }
    };
    makeOceanOnceModelsAreReady();
    LibraryUpload upload;
    AddRunDrivers(engine, options, std::move(script));

    double clock = 0.0;
    double last = Window::Seconds();
    for (int frame = 1; !options.screenshot || frame <= options.frames; ++frame) {
        if (!window.PumpEvents()) {
            break;
        }
        if (options.screenshot) {
            clock = frame * kFixedStep;
        } else {
            const double now = Window::Seconds();
            clock += std::min(now - last, kMaxFrameTime);
            last = now;
        }
        if (options.seconds > 0.0 && clock > options.seconds) {
            break;
        }
        makeOceanOnceModelsAreReady();
        harness.AdvanceTo(clock);
        renderer.Render(engine, window.Width(), window.Height());
        uiRenderer.Render(engine, window.Width(), window.Height());
        const bool lastShot = options.screenshot && frame == options.frames;
        const bool sequenceShot = options.screenshot && options.screenshotEvery > 0 &&
                                  frame % options.screenshotEvery == 0 && !lastShot;
        if (lastShot || sequenceShot) {
            glFinish();
            const std::string path =
                lastShot ? *options.screenshot : SequencePath(*options.screenshot, frame);
            if (!WritePng(path, window)) {
                err << "aerolancet: cannot write " << path << '\n';
                return 1;
            }
        }
        if (lastShot && options.textDump &&
            !WriteTexts(*options.textDump, uiRenderer.DrawnTexts())) {
            err << "aerolancet: cannot write " << *options.textDump << '\n';
            return 1;
        }
        window.SwapBuffers();
        if (waitForModels || prewarm.ModelsReady()) {
            upload.Step(renderer);
        }
        if (!options.screenshot) {
            // Where vsync is refused or ignored (some drivers, virtual displays) the loop would
            // spin as fast as it can; past this rate nobody sees a difference.
            const double spare = last + kMinFrameTime - Window::Seconds();
            if (spare > 0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(spare));
            }
        }
        if (options.exitWhenReady && frame == 1) {
            out << "first frame after " << std::fixed << std::setprecision(3)
                << SecondsSinceProcessStart() << " s\n";
        }
        if (options.exitWhenReady && StartMenuTakesInput()) {
            out << "ready after " << std::fixed << std::setprecision(3)
                << SecondsSinceProcessStart() << " s\n";
            break;
        }
    }
    harness.Finish();
    return 0;
}

}  // namespace aero
