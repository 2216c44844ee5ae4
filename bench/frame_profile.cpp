// Counts the crowded fight's frames in instructions, which stay the same from run to run on a busy
// machine where its timings do not:
//   valgrind --tool=callgrind --instr-atstart=no build/release/bench_frame_profile [SCALE [FLOWN
//   [MEASURED]]]
// flies FLOWN frames (300) of the fight at SCALE (1), then collects MEASURED frames (60) only;
// callgrind's total over MEASURED is the cost of that many frames. The last line fingerprints
// where every enemy and the player ended: two builds that print the same fingerprint flew the
// fight alike, bit for bit.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "crowded_fight.h"
#include "game/combat/alive.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define AERO_COLLECT_START CALLGRIND_START_INSTRUMENTATION
#define AERO_COLLECT_STOP CALLGRIND_STOP_INSTRUMENTATION
#else
#define AERO_COLLECT_START
#define AERO_COLLECT_STOP
#endif

namespace {

/// FNV-1a over the bits of the values it is given.
class Fingerprint {
  public:
    void Add(std::uint32_t value) { hash_ = (hash_ ^ value) * 1099511628211ull; }
    void Add(float value) { Add(std::bit_cast<std::uint32_t>(value)); }
    void Add(aero::Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(aero::Quaternion q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

int Argument(int argc, char** argv, int index, int fallback) {
    if (argc <= index) {
        return fallback;
    }
    const int value = std::atoi(argv[index]);
    if (value <= 0) {
        std::fprintf(stderr, "bench_frame_profile: argument %d must be a positive whole number\n",
                     index);
        std::exit(2);
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace aero;
    const int scale = Argument(argc, argv, 1, 1);
    const int flown = Argument(argc, argv, 2, 300);
    const int measured = Argument(argc, argv, 3, 60);

    Engine engine;
    bench::CrowdedFight fight(engine, static_cast<std::size_t>(scale));
    for (int i = 0; i < flown; ++i) {
        fight.Refill();
        fight.Next();
    }
    for (int i = 0; i < measured; ++i) {
        fight.Refill();
        AERO_COLLECT_START;
        fight.Next();
        AERO_COLLECT_STOP;
    }

    Fingerprint print;
    for (const auto& enemy : EnemyRoster::Instance->activeEnemiesList) {
        if (GameObject* object = enemy.Get()) {
            print.Add(object->transform().Position());
            print.Add(object->transform().Rotation());
            if (const Alive* alive = object->GetComponent<Alive>()) {
                print.Add(static_cast<std::uint32_t>(alive->currentHealth));
            }
        }
    }
    print.Add(PlaneController::Instance->transform().Position());
    std::printf("enemies %zu, bullets %zu, kills %d; fingerprint %016llx\n", fight.Enemies(),
                fight.Bullets(), static_cast<int>(fight.Kills()),
                static_cast<unsigned long long>(print.Value()));
}
