// Whole files read and written in one call, and text split into its lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Empty when the file cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);

// Replaces the file's content.
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// The lines without their '\n'; a last line without one still counts.
std::vector<std::string> SplitLines(const std::string& text);
