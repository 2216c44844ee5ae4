/*
 * Checks that the volume sliders drive the mixer in decibels and keep their values from one launch
 * to the next, and that the link buttons hand on web links only, as a single argument. A Launch
 * builds the start menu over its own engine and mixer, while the fixture supplies an empty data
 * folder and a hook that records what would be spawned. Because the stored settings live outside a
 * Launch, building a second one over the same folder acts as a restart. The last test bypasses the
 * hook and runs a real process.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/device/data_folder.h"
#include "engine/device/link_opener.h"
#include "engine/storage/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/flow/game_events.h"
#include "game/screens/settings_panel_ui.h"
#include "game/screens/start_ui.h"
#include "scenes/layouts/start_menu_screen.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

namespace fs = std::filesystem;

// The process id keeps test programs running side by side apart, and the counter does the same for
// calls within one program. Anything left under the same name by an earlier process is deleted
// first, so the folder starts empty.
fs::path FreshDir(const std::string& tag) {
    static int count = 0;
    const fs::path dir =
        fs::temp_directory_path() /
        ("aerolancet-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

/// One launch of the start menu: its own engine and mixer over the stored settings of the test.
struct Launch {
    explicit Launch(float mixerLevel) {
        // Set before the menu is built, so a test can tell a level the panel wrote from one it
        // left alone.
        mixer->SetFloat(SettingsPanelUI::kSfxVolumeKey, mixerLevel);
        mixer->SetFloat(SettingsPanelUI::kMusicVolumeKey, mixerLevel);
        GameObject* screen = CreateUIObject("StartMenuCanvas");
        screen->AddComponent<Canvas>();
        menu = BuildStartMenu(screen->transform(), mixer);
        panel = menu->settingsPanel->GetComponent<SettingsPanelUI>();
        clock.Frames(1);
        menu->OpenSettings();  // the panel wakes and wires its sliders on its first opening
        clock.Frames(1);
    }
    float Level(const char* key) const { return *mixer->GetFloat(key); }

    // Members are built in this order: the clock takes a reference to the engine, so the engine
    // has to come first.
    Engine engine;
    FrameClock clock{engine};
    std::shared_ptr<AudioMixer> mixer = AudioMixer::CreateGameMixer();
    StartUI* menu = nullptr;
    SettingsPanelUI* panel = nullptr;
};

class SettingsPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dataDir = FreshDir("settings");
        // The folder is redirected before the store is reset, so that the next use of the default
        // store opens the test's folder and not the player's.
        DataFolder::SetOverride(dataDir);
        SettingsStore::ResetDefault();
        // Records the call and reports success without starting anything. The hook captures this
        // fixture, so TearDown has to remove it before the fixture is gone.
        LinkOpener::SetSpawnHook(
            [this](const std::string& program, const std::vector<std::string>& args) {
                spawned.push_back({program, args});
                return true;
            });
    }
    void TearDown() override {
        LinkOpener::SetSpawnHook(nullptr);
        SettingsStore::ResetDefault();
        DataFolder::SetOverride({});
        fs::remove_all(dataDir);
    }

    struct Spawn {
        std::string program;
        std::vector<std::string> args;
    };
    fs::path dataDir;
    std::vector<Spawn> spawned;
};

TEST_F(SettingsPanelTest, EachSliderSetsItsMixerInDecibelsAndStoresItsValue) {
    Launch game(-7.f);
    struct Case {
        float value;
        float decibels;
    };
    // The level is 20 * log10(value): 0.5 gives -6.0206 dB, 0.1 gives -20 and 0.001 gives -60.
    const Case cases[] = {{1.f, 0.f}, {0.5f, -6.0206f}, {0.1f, -20.f}, {0.001f, -60.f}};
    struct Channel {
        Slider* slider;
        const char* key;
        const char* other;
    };
    const Channel channels[] = {
        {game.panel->sfxVolumeSlider.Get(), SettingsPanelUI::kSfxVolumeKey,
         SettingsPanelUI::kMusicVolumeKey},
        {game.panel->musicVolumeSlider.Get(), SettingsPanelUI::kMusicVolumeKey,
         SettingsPanelUI::kSfxVolumeKey},
    };
    for (const Channel& channel : channels) {
        // Read anew for each channel: when the music slider's turn comes, the effects level is no
        // longer the starting -7 but the -60 its own last case left.
        const float otherBefore = game.Level(channel.other);
        for (const Case& c : cases) {
            channel.slider->SetValue(c.value == 1.f ? 0.7f : 1.f);  // so the next move changes it
            channel.slider->SetValue(c.value);
            EXPECT_NEAR(game.Level(channel.key), c.decibels, 1e-3)
                << channel.key << " at " << c.value;
            EXPECT_EQ(SettingsStore::Default().GetFloat(channel.key), c.value)
                << channel.key << " at " << c.value;
        }
        EXPECT_EQ(game.Level(channel.other), otherBefore) << channel.key << " left the other alone";
    }
}

TEST_F(SettingsPanelTest, TheSliderBottomsOutAtATenthOfAPercent) {
    Launch game(0.f);
    // Zero has no finite logarithm, so the slider stops at 0.001 instead, which is -60 dB.
    game.panel->sfxVolumeSlider->SetValue(0.f);
    EXPECT_EQ(game.panel->sfxVolumeSlider->Value(), SettingsPanelUI::kMinVolume);
    EXPECT_NEAR(game.Level(SettingsPanelUI::kSfxVolumeKey), -60.f, 1e-3);
}

TEST_F(SettingsPanelTest, StoredVolumesComeBackAtTheNextLaunchAndNothingStoredChangesNothing) {
    {
        Launch first(-7.f);
        EXPECT_EQ(first.panel->sfxVolumeSlider->Value(), 1.f) << "the configured value";
        // Writing the slider's 1 to the mixer would have given 0 dB, so -7 shows that opening the
        // panel with nothing stored writes no level.
        EXPECT_EQ(first.Level(SettingsPanelUI::kSfxVolumeKey), -7.f) << "the mixer's own level";
        EXPECT_FALSE(SettingsStore::Default().HasKey(SettingsPanelUI::kSfxVolumeKey));
        first.panel->sfxVolumeSlider->SetValue(0.001f);
        first.panel->musicVolumeSlider->SetValue(0.1f);
    }
    SettingsStore::ResetDefault();  // the next launch reads the file afresh
    Launch second(-7.f);
    EXPECT_EQ(second.menu->sfxVolumeSlider->Value(), 0.001f);
    EXPECT_EQ(second.menu->musicVolumeSlider->Value(), 0.1f);
    EXPECT_NEAR(second.Level(SettingsPanelUI::kSfxVolumeKey), -60.f, 1e-3);
    EXPECT_NEAR(second.Level(SettingsPanelUI::kMusicVolumeKey), -20.f, 1e-3);
}

TEST(LinkOpenerRule, OnlyHttpAndHttpsLinksWithAHostAndNoSpacesAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://www.instagram.com/aerolancet", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c&d=$(e)", true},
        {"", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"httpsx://example.org", false},
        {"-https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"https://example.org/\tx", false},
        {"www.example.org", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinkOpener::IsOpenable(c.url), c.openable) << '"' << c.url << '"';
    }
    EXPECT_FALSE(LinkOpener::IsOpenable("https://a.b/" + std::string(3000, 'x'))) << "too long";
}

TEST_F(SettingsPanelTest, LinkButtonsHandTheirLinkToTheOpenerAsOneArgument) {
    Launch game(0.f);
    SettingsPanelUI& panel = *game.panel;
    const std::pair<Button*, std::string> buttons[] = {
        {panel.instaButton.Get(), panel.instaUrl},
        {panel.twitterButton.Get(), panel.twitterUrl},
        {panel.googlePlayButton.Get(), panel.googlePlayUrl},
    };
    for (const auto& [button, url] : buttons) {
        // Emptied for each button so that a size of 1 counts this click alone.
        spawned.clear();
        button->onClick.Invoke();
        ASSERT_EQ(spawned.size(), 1u) << url;
        EXPECT_EQ(spawned[0].program, "xdg-open") << url;
        EXPECT_EQ(spawned[0].args, std::vector<std::string>{url});
    }
    spawned.clear();
    // Changed after the panel has wired its buttons, so the click has to read and check the link
    // as it is now.
    panel.instaUrl = "file:///etc/passwd";
    panel.instaButton->onClick.Invoke();
    EXPECT_TRUE(spawned.empty()) << "a link that is not http(s) is never handed on";
}

TEST(LinkOpenerSpawn, TheOpenerGetsTheLinkVerbatimWithNoShellInBetween) {
    const fs::path dir = FreshDir("opener");
    const fs::path record = dir / "args.txt";
    const fs::path opener = dir / "xdg-open";
    {
        // The inner block closes the file before it is run; until then its text might not be
        // written out, and Linux refuses to execute a file still open for writing.
        std::ofstream script(opener);
        // Writes the number of arguments and then each argument on its own line, because printf
        // repeats its format for each one.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
    // Each shell construct would create a file of its own, so a leftover names the one that was
    // run. The spaces would also split the link into several arguments if it were not passed
    // whole. IsOpenable would refuse them, so the test calls SpawnProcess directly.
    const std::string link = "https://a.test/x;touch " + (dir / "semi").string() + "&$(touch " +
                             (dir / "subst").string() + ")`touch " + (dir / "tick").string() + "`";

    const pid_t pid = detail::SpawnProcess(LinkOpener::kOpenerProgram, {link});
    ::setenv("PATH", path.c_str(), 1);
    ASSERT_GT(pid, 0);
    int status = 0;
    // The child writes the record, so it has to finish before the file is read.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + link + "\n");
    for (const char* name : {"semi", "subst", "tick"}) {
        EXPECT_FALSE(fs::exists(dir / name)) << name << ": a shell ran the link";
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace aero::test
