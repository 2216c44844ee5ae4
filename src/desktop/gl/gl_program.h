#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace aero {

/// Compiles and links a vertex and a fragment shader into a GL program. Throws
/// std::runtime_error carrying the driver's log when either fails, leaving nothing behind.
/// Needs a current GL context.
unsigned LinkGlProgram(const char* vertexSource, const char* fragmentSource);

/// Describes the bound vertex array's buffer as interleaved floats: attribute i (from 0) takes
/// the i-th count of components, one after the other in every vertex.
void SetInterleavedFloatLayout(std::initializer_list<int> componentCounts);

/// A drawn mesh on the GPU: its vertex array, interleaved float vertices and triangle indices.
struct GlMeshBuffers {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ebo = 0;
    int indexCount = 0;

    /// Makes the buffers on first use, then replaces what they hold; `layout` as for
    /// SetInterleavedFloatLayout.
    void Fill(const std::vector<float>& vertices, const std::vector<std::uint32_t>& triangles,
              std::initializer_list<int> layout);
    void Release();
};

}  // namespace aero
