// A fresh temporary directory per test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Two scope guards for tests that touch the disk: one owns a uniquely named directory and fills it
// on request, the other switches the process's working directory. Each undoes its work in its
// destructor.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick.XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer.
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        path_ = made ? made : "";
    }
    ~TempDir() {
        std::error_code ignored;
        // The overload with an error code reports failure without throwing, which matters inside a
        // destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same directory a second time, while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }

    std::string Write(const std::string& relative, const std::string& content) const {
        // The name must not begin with a slash, or operator/ drops path_ and uses the name alone.
        std::filesystem::path full = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(full.parent_path());
        // The unnamed stream closes at the end of this statement, so the content is written out
        // before the path is returned.
        std::ofstream(full, std::ios::binary) << content;
        return full.string();
    }

    std::string MakeDir(const std::string& relative) const {
        std::filesystem::path full = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(full);
        return full.string();
    }

private:
    std::string path_;
};

// Runs a test's body in a directory and goes back afterwards.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};
