// Any bytes as the text a key press typed: what reaches the game is printable Latin-1 only, and
// printable Latin-1 survives the trip through UTF-8 and back unchanged.
#include "keymap.h"

#include <cstdlib>
#include <string>

namespace {

bool Printable(unsigned char c) { return (c >= 0x20 && c < 0x7F) || c >= 0xA0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string latin1 = platform::Latin1FromUtf8(text.c_str());
    for (unsigned char c : latin1) {
        if (!Printable(c))
            std::abort();
    }
    if (latin1.size() > text.find('\0'))
        std::abort();
    // What the game can hold goes out as UTF-8 and comes back as it was.
    const std::string utf8 = platform::Utf8FromLatin1(latin1.c_str());
    if (platform::Latin1FromUtf8(utf8.c_str()) != latin1)
        std::abort();
    return 0;
}
