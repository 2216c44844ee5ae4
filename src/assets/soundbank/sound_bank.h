#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace aero {

/// The game's sounds, synthesized by our own code at load: 44.1 kHz mono float clips, each
/// peak-normalized to at most -6 dBFS so that many overlapping sounds leave the mix headroom.
/// The same every time they are made (their noise has fixed seeds, not the game's generator).
struct SoundBank {
    /// Effects peak at -6 dBFS; interface sounds and the music sit lower, under the action.
    static constexpr float kEffectPeak = 0.5f;
    static constexpr float kInterfacePeak = 0.3f;
    static constexpr float kMusicPeak = 0.35f;

    /// The music loop is kMusicBeats beats at kMusicTempo, a beat being a whole 21000 samples,
    /// so the loop point falls exactly on a bar line.
    static constexpr int kMusicTempo = 126;
    static constexpr int kMusicBeats = 16;

    /// The player's plane plays its weapon sounds at a pitch of 0.35 to 0.45, so its clips are
    /// written 1 / 0.4 times higher and shorter, to sound as designed at that speed. The enemies
    /// play theirs at 0.8 to 1.2, around the clips' own speed.
    static constexpr float kPlayerWeaponPitch = 0.4f;

    /// Synthesized once per process, on first use, and shared by every scene load.
    static const SoundBank& Shared();
    /// A freshly synthesized bank.
    static SoundBank Synthesize();

    /// Several takes of one punchy shot, each a little higher or lower, for the planes'
    /// `shootAudioClips` (one is picked per volley).
    std::vector<std::shared_ptr<AudioClip>> playerGunShots;
    std::vector<std::shared_ptr<AudioClip>> enemyGunShots;
    /// The missile launch whoosh (`missileShootClip`, `missileLaunchClip`).
    std::shared_ptr<AudioClip> playerMissileLaunch;
    std::shared_ptr<AudioClip> enemyMissileLaunch;
    /// A deep, layered explosion; also GameSound's `blast`.
    std::shared_ptr<AudioClip> explosion;

    std::shared_ptr<AudioClip> coinCollect;
    std::shared_ptr<AudioClip> healthCollect;
    std::shared_ptr<AudioClip> hitImpact;

    std::shared_ptr<AudioClip> buttonDefault;
    std::shared_ptr<AudioClip> buttonPositive;
    std::shared_ptr<AudioClip> buttonNegative;
    std::shared_ptr<AudioClip> notification;
    std::shared_ptr<AudioClip> uiRise;

    /// An upbeat loop for the music group; its end runs seamlessly into its start.
    std::shared_ptr<AudioClip> music;

    /// Every clip of the bank.
    std::vector<std::shared_ptr<AudioClip>> AllClips() const;
};

}  // namespace aero
