/*
 * Builds shader programs and fills the vertex array, vertex buffer and index buffer a mesh is
 * drawn from. Fill creates these objects when needed, uploads both arrays and passes the layout to
 * SetInterleavedFloatLayout, which works on whatever vertex array and array buffer are bound at
 * the time.
 */
#include "desktop/gl/gl_program.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace aero {
namespace {

GLuint CompileShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // The log has to be read before the shader is deleted; text beyond the buffer is cut off.
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader compile failed: ") + log);
    }
    return shader;
}

}  // namespace

unsigned LinkGlProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // Without this catch a failing fragment shader would leak the vertex shader.
    try {
        fs = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go away with the program, so the failure
    // path below deletes just the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader link failed: ") + log);
    }
    return program;
}

void SetInterleavedFloatLayout(std::initializer_list<int> componentCounts) {
    int floats = 0;
    for (const int count : componentCounts) {
        floats += count;
    }
    // The stride needs the full sum, hence two passes: {3, 2} gives 20 bytes, with attribute 0 at
    // byte 0 and attribute 1 at byte 12.
    const GLsizei stride = floats * static_cast<GLsizei>(sizeof(float));
    GLuint index = 0;
    std::size_t offset = 0;
    for (const int count : componentCounts) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(count);
        ++index;
    }
}

void GlMeshBuffers::Fill(const std::vector<float>& vertices,
                         const std::vector<std::uint32_t>& triangles,
                         std::initializer_list<int> layout) {
    if (vao == 0) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array stores this binding, so it has to be bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(triangles.size() * sizeof(std::uint32_t)),
                 triangles.data(), GL_STATIC_DRAW);
    SetInterleavedFloatLayout(layout);
    glBindVertexArray(0);
    indexCount = static_cast<int>(triangles.size());
}

void GlMeshBuffers::Release() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
    glDeleteVertexArrays(1, &vao);
    // Zeroed names make the next Fill create new objects, and a repeated Release is harmless
    // because GL ignores name 0 in deletes.
    vao = vbo = ebo = 0;
    indexCount = 0;
}

}  // namespace aero
