// Any bytes as a settings file: reading the file must give exactly the entries that parsing its
// lines one by one gives, and every lookup must answer.
#include "config_file.h"

#include "support/fuzz_scratch.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = FuzzScratch::Get().Write("config.dat", data, size);

    CConfigFile loaded;
    if (!loaded.Open(path.c_str()))
        std::abort();

    CConfigFile parsed;
    size_t start = 0;
    while (start < bytes.size()) {
        // The last line may lack a line break: it then ends at the end of the bytes, and start
        // moves one past them, which ends the loop.
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Measured after the CR is gone, so 1023 characters plus CR LF are parsed and 1024 are
        // not. Longer lines must leave no entry, as Open is held to the same limit.
        if (line.size() <= 1023)
            parsed.ParseLine(line);
        start = end + 1;
    }

    if (loaded.Entries().size() != parsed.Entries().size())
        std::abort();
    // Pairing by index works because the counts matched above; it also holds both sides to the
    // same order.
    for (size_t i = 0; i < loaded.Entries().size(); ++i) {
        const ConfigEntry* a = loaded.Entries()[i];
        const ConfigEntry* b = parsed.Entries()[i];
        if (a->type != b->type || a->name != b->name || a->valueText != b->valueText ||
            a->intValue != b->intValue || a->boolValue != b->boolValue)
            std::abort();
        // The name ends at the first '=', so it can't hold one.
        if (a->type < 0 || a->type > 2 || a->name.find('=') != std::string::npos)
            std::abort();
        loaded.GetBool(a->name, false);
        loaded.GetInt(a->name, 0);
        loaded.GetString(a->name, "");
    }
    return 0;
}
