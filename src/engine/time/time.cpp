/*
 * Each call forwards to whichever engine is current at that moment and keeps nothing here; all but
 * NowPrecise and FrameCount narrow the result to float.
 */
#include "engine/time/time.h"

#include "engine/core/engine.h"

namespace aero {

float Time::Now() {
    return static_cast<float>(Engine::Current().Clock());
}
double Time::NowPrecise() {
    return Engine::Current().Clock();
}
float Time::DeltaTime() {
    return static_cast<float>(Engine::Current().DeltaTime());
}
float Time::FixedDeltaTime() {
    return static_cast<float>(Engine::kFixedDeltaTime);
}
std::uint64_t Time::FrameCount() {
    return Engine::Current().FrameCount();
}

}  // namespace aero
