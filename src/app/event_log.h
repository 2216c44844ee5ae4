#pragma once

#include <ostream>

namespace aero {

class GameEvents;
class GameloopData;

/// Writes the machine-readable event log: one JSON line per event-channel invocation,
/// {"t":<game clock>,"event":"<name>","args":[...]}, and a closing summary line.
class EventLog {
  public:
    EventLog(GameEvents& events, std::ostream& out);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void WriteSummary(const GameloopData& run);

  private:
    GameEvents& events_;
    std::ostream& out_;
};

}  // namespace aero
