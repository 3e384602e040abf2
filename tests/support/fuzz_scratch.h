// One scratch folder per fuzzing process, removed with its files when the process ends, so a run
// leaves nothing behind in the temporary folder.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class FuzzScratch {
public:
    // The process's folder, made on first use; aborts when none can be made, since a harness
    // that cannot write its input tests nothing.
    static FuzzScratch& Get() {
        static FuzzScratch scratch;
        return scratch;
    }

    const std::string& Path() const { return m_path; }
    std::string File(const char* name) const { return m_path + "/" + name; }

    // Writes the bytes as the named file; its full path.
    std::string Write(const char* name, const void* data, size_t size) const {
        const std::string path = File(name);
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out)
            std::abort();
        if (size != 0 && std::fwrite(data, 1, size, out) != size)
            std::abort();
        std::fclose(out);
        return path;
    }

private:
    FuzzScratch() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarnwick-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
    }
    ~FuzzScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    std::string m_path;
};
