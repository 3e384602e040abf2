// The settings file reader: typed "name=value" lines, looked up with a default for every key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum ConfigType {
    CONFIG_INT = 0,
    CONFIG_BOOL = 1,
    CONFIG_STRING = 2,
};

struct ConfigEntry {
    int type;
    std::string name;
    std::string valueText;
    int32_t intValue;
    bool boolValue;
};

class CConfigFile {
public:
    CConfigFile();
    ~CConfigFile();
    CConfigFile(const CConfigFile&) = delete;
    CConfigFile& operator=(const CConfigFile&) = delete;

    // False when the file cannot be opened; the engine does not care.
    bool Open(const char* fileName);
    bool Load();
    // Malformed lines, and int or bool values that are no number, are ignored.
    void ParseLine(const std::string& line);

    // The first entry of the type with exactly this name, else the default.
    bool GetBool(const std::string& name, bool defaultValue);
    int GetInt(const std::string& name, int defaultValue);
    std::string GetString(const std::string& name, const std::string& defaultValue);

    const std::vector<ConfigEntry*>& Entries() const { return m_entries; }

private:
    const ConfigEntry* Find(int type, const std::string& name) const;

    char m_fileName[1024];
    std::vector<ConfigEntry*> m_entries;
};

// Built before the engine object and destroyed after it.
extern CConfigFile g_config;
