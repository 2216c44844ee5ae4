#pragma once

namespace aero {

/// A proportional–integral–derivative controller. The integral is neither clamped nor decayed,
/// and the first call takes the previous error as 0. deltaTime must be positive.
class PID {
  public:
    PID(float p, float i, float d);

    /// Feeds one error sample taken deltaTime seconds after the previous one.
    float GetOutput(float currentError, float deltaTime);

    float Kp() const { return _kp; }
    void SetKp(float kp) { _kp = kp; }
    float Ki() const { return _ki; }
    void SetKi(float ki) { _ki = ki; }
    float Kd() const { return _kd; }
    void SetKd(float kd) { _kd = kd; }

  private:
    float _p = 0.f;
    float _i = 0.f;
    float _d = 0.f;
    float _kp;
    float _ki;
    float _kd;
    float _prevError = 0.f;
};

}  // namespace aero
