#pragma once

namespace aero {

/// Whether a query reports trigger colliders. Engines report them by default, and so do we.
enum class QueryTriggers { Collide, Ignore };

}  // namespace aero
