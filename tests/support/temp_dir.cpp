// The temporary folders of the tests.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tarnwick-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer. The result points into
    // pattern, which is why it is copied to m_path.
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr) << "no temporary folder";
    if (made)
        m_path = made;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // An empty path means that no folder was made. The error code keeps a failed removal from
    // throwing out of the destructor.
    if (!m_path.empty())
        fs::remove_all(m_path, ignored);
}

fs::path TempDir::operator/(const std::string& relative) const {
    return fs::path(m_path) / relative;
}

std::string TempDir::Write(const std::string& relative, const std::string& content) const {
    const fs::path full = fs::path(m_path) / relative;
    fs::create_directories(full.parent_path());
    // The unnamed stream is closed at the end of this statement, so the content is written out
    // before the path is returned.
    std::ofstream(full, std::ios::binary) << content;
    return full.string();
}

std::string TempDir::MakeDir(const std::string& relative) const {
    const fs::path full = fs::path(m_path) / relative;
    fs::create_directories(full);
    return full.string();
}

ScopedWorkingDir::ScopedWorkingDir(const fs::path& path) : m_previous(fs::current_path()) {
    std::error_code error;
    fs::current_path(path, error);
    EXPECT_FALSE(error) << "cannot work in " << path;
}

ScopedWorkingDir::~ScopedWorkingDir() {
    std::error_code ignored;
    // In TempWorkDir this runs before the base class removes the folder, since members are
    // destroyed before bases.
    fs::current_path(m_previous, ignored);
}
