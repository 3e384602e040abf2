// A fresh temporary folder per test, removed with everything in it, and a scoped working
// directory.
#pragma once

#include <filesystem>
#include <string>

class TempDir {
public:
    // A failure to make the folder fails the running test; Path() is then empty.
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& relative) const;
    std::string File(const std::string& relative) const { return m_path + "/" + relative; }

    // Writes content to relative (its folders made as needed); the full path.
    std::string Write(const std::string& relative, const std::string& content) const;
    // Makes the folder relative and those above it; the full path.
    std::string MakeDir(const std::string& relative) const;

private:
    std::string m_path;
};

// The working directory is path while the object lives.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::filesystem::path& path);
    ~ScopedWorkingDir();
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    std::filesystem::path m_previous;
};

// A fresh temporary folder that is the working directory while the object lives.
class TempWorkDir : public TempDir {
public:
    TempWorkDir() : m_cwd(Path()) {}

private:
    ScopedWorkingDir m_cwd;
};
