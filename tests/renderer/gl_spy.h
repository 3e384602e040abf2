// Wraps every entry of the renderer's dispatch table so that a test sees each call that reaches
// OpenGL (or the display functions) with its arguments, and can make single entries fail.
#pragma once

#include "gl_dispatch.h"

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace spy {

template <typename T> std::string Arg(T value) {
    if constexpr (std::is_null_pointer_v<T>) {
        return "0";
    } else if constexpr (std::is_pointer_v<T>) {
        return value ? "p" : "0";
    } else if constexpr (std::is_floating_point_v<T>) {
        char text[32];
        snprintf(text, sizeof(text), "%g", (double)value);
        return text;
    } else {
        return std::to_string((long long)value);
    }
}

// One call as the spy writes it: the name, then each argument after a space.
template <typename... A> std::string Call(const char* name, A... args) {
    std::string text = name;
    ((text += " " + Arg(args)), ...);
    return text;
}

} // namespace spy

class GlSpy {
public:
    GlSpy() {
        Real() = g_gl;
        Log().clear();
#define PRISM_GL(name)                                                                             \
    g_gl.name = [](auto... args) {                                                                 \
        Log().push_back(spy::Call(#name, args...));                                                \
        return Real().name(args...);                                                               \
    }
#include "gl_entries.h"
#undef PRISM_GL
    }
    ~GlSpy() { g_gl = Real(); }
    GlSpy(const GlSpy&) = delete;
    GlSpy& operator=(const GlSpy&) = delete;

    // The table as it was before the spy: the real entry points.
    static GlDispatch& Real() {
        static GlDispatch real;
        return real;
    }
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }

    const std::vector<std::string>& Calls() const { return Log(); }
    void Forget() { Log().clear(); }

    // Calls of that entry, whatever their arguments.
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& call : Log()) {
            n += call == name || call.compare(0, name.size() + 1, name + " ") == 0;
        }
        return n;
    }
    // Calls exactly as written by spy::Call.
    int CountExactly(const std::string& call) const {
        int n = 0;
        for (const std::string& c : Log()) {
            n += c == call;
        }
        return n;
    }
    bool None() const { return Log().empty(); }
};
