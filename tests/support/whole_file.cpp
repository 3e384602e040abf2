// Whole-file helpers of the tests.
#include "support/whole_file.h"

#include <fstream>
#include <iterator>

// Moves whole files to and from memory byte for byte, and cuts text into lines. The streams are
// binary, so line ends and zero bytes pass unchanged. A file that cannot be opened reads the same
// as an empty one.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // The string is built from a range, so zero bytes do not cut it short.
    WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

// "a\n\nb" gives "a", "" and "b"; "a\n" gives only "a", because start has then reached the end;
// empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
