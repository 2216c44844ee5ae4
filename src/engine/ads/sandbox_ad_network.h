#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/ads/ad_network.h"
#include "engine/ads/sandbox_ad_units.h"

namespace aero {

class AudioMixerGroup;
class IAdPanel;
class SandboxRewardedAd;

/// The test network a developer plays ads from on a desktop. It comes up on a thread of its own
/// (so the hand-off to the main thread is exercised as with a real network), serves the units of
/// its data file after their load time, and plays an ad on the game's panel with a countdown:
/// watching to the end earns the unit's reward, closing early earns nothing, and the closed
/// report follows either way. Every time is on the game clock, so headless runs repeat exactly.
/// While an ad is on screen the game's sound is ducked, as a phone's ad network silences the app
/// under its video, and given back as it was when the ad goes.
///
/// Its initialization thread never outlives the frame it was started in: the network waits for
/// it late in that frame (or, when started between frames, at the next frame's start), so the
/// completion callback has always run before the next frame's hand-offs.
class SandboxAdNetwork : public IAdNetwork {
  public:
    using Clock = std::function<double()>;

    SandboxAdNetwork(SandboxAdUnits units, Clock clock);
    ~SandboxAdNetwork() override;
    SandboxAdNetwork(const SandboxAdNetwork&) = delete;
    SandboxAdNetwork& operator=(const SandboxAdNetwork&) = delete;

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    std::unique_ptr<IRewardedAdClient> CreateRewardedAd(const std::string& adUnitId) override;
    void Settle() override;
    void Update() override;

    /// Where ads are shown; without one, Show reports that it cannot show.
    void SetPanel(IAdPanel* panel) { panel_ = panel; }
    /// Forgets `panel` if it is the one set; an ad on it ends as closed early.
    void ReleasePanel(IAdPanel* panel);
    IAdPanel* Panel() const { return panel_; }
    /// The group (the game mixer's "Master") ducked by `decibels` while an ad is on screen, on top
    /// of any duck it has; null leaves the game's sound alone.
    void DuckWhileShowing(std::shared_ptr<AudioMixerGroup> group,
                          float decibels = kShowingDuckDecibels);
    /// As far down as a mixer goes: the game is not heard under a video.
    static constexpr float kShowingDuckDecibels = -80.0f;

    const SandboxAdUnits& Units() const { return units_; }
    /// True once the initialization thread has finished and been joined.
    bool Initialized() const { return initialized_; }
    bool InitializeCalled() const { return initializeCalled_; }
    double Now() const { return clock_(); }

  private:
    friend class SandboxRewardedAd;
    void Forget(std::uint64_t id);
    /// The ad now on the panel, or 0.
    std::uint64_t Showing() const { return showing_; }
    /// Ad `id` goes on the panel: the game's sound is ducked.
    void StartShowing(std::uint64_t id);
    /// The ad on the panel went: the duck is lifted to what it was before.
    void StopShowing();
    void JoinInitialization();
    void Deliver(std::uint64_t id);

    SandboxAdUnits units_;
    Clock clock_;
    IAdPanel* panel_ = nullptr;
    std::thread initialization_;
    bool initializeCalled_ = false;
    bool initialized_ = false;
    std::uint64_t nextId_ = 0;
    std::uint64_t showing_ = 0;
    std::shared_ptr<AudioMixerGroup> ducked_;
    float duckDecibels_ = kShowingDuckDecibels;
    float duckBefore_ = 0.0f;
    std::map<std::uint64_t, SandboxRewardedAd*> ads_;
};

}  // namespace aero
