#pragma once

#include <initializer_list>

namespace aero {

/// Compiles and links a vertex and a fragment shader into a GL program. Throws
/// std::runtime_error carrying the driver's log when either fails, leaving nothing behind.
/// Needs a current GL context.
unsigned LinkGlProgram(const char* vertexSource, const char* fragmentSource);

/// Describes the bound vertex array's buffer as interleaved floats: attribute i (from 0) takes
/// the i-th count of components, one after the other in every vertex.
void SetInterleavedFloatLayout(std::initializer_list<int> componentCounts);

}  // namespace aero
