/*
 * Weights each error sample, its running time integral and its slope since the previous sample
 * into one output.
 */
#include "game/combat/pid.h"

namespace aero {

PID::PID(float p, float i, float d) : _kp(p), _ki(i), _kd(d) {}

float PID::GetOutput(float currentError, float deltaTime) {
    _p = currentError;
    _i += currentError * deltaTime;
    _d = (currentError - _prevError) / deltaTime;
    _prevError = currentError;
    return _kp * _p + _ki * _i + _kd * _d;
}

}  // namespace aero
