// The settings file reader.
#include "config_file.h"

#include "platform/win32.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

const size_t kMaxLine = 1023;

// Decimal integer by stream-extraction rules: leading white space skipped, stops at the first
// character that cannot continue the number.
bool ParseInt(const std::string& text, int32_t* out) {
    std::istringstream in(text);
    int32_t value = 0;
    in >> value;
    if (in.fail())
        return false;
    *out = value;
    return true;
}

} // namespace

CConfigFile::CConfigFile() { m_fileName[0] = '\0'; }

CConfigFile::~CConfigFile() {
    for (ConfigEntry* entry : m_entries)
        delete entry;
    m_entries.clear();
}

bool CConfigFile::Open(const char* fileName) {
    std::strncpy(m_fileName, fileName, sizeof(m_fileName) - 1);
    m_fileName[sizeof(m_fileName) - 1] = '\0';
    return Load();
}

bool CConfigFile::Load() {
    std::unique_ptr<std::filebuf> file(platform::OpenFileBuffer(m_fileName, std::ios::in));
    if (!file)
        return false;
    // An over-long line cannot be trusted as a whole: it is skipped as it is read, so that no
    // line, however long, is ever held whole; reading goes on with the next one. One character
    // more than the limit is kept, for the '\r' of a line that ends in CR LF.
    std::string line;
    bool overlong = false;
    for (;;) {
        const std::filebuf::int_type c = file->sbumpc();
        const bool end = c == std::filebuf::traits_type::eof();
        if (end || c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!overlong && line.size() <= kMaxLine && !(end && line.empty()))
                ParseLine(line);
            if (end)
                break;
            line.clear();
            overlong = false;
        } else if (line.size() > kMaxLine) {
            overlong = true;
        } else if (!overlong) {
            line.push_back(std::filebuf::traits_type::to_char_type(c));
        }
    }
    return true;
}

void CConfigFile::ParseLine(const std::string& line) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos)
        return;
    const std::string typeWord = line.substr(0, blank);
    const std::string rest = line.substr(blank + 1);

    int type = -1;
    if (typeWord.find("bool") != std::string::npos)
        type = CONFIG_BOOL;
    if (typeWord.find("int") != std::string::npos)
        type = CONFIG_INT;
    if (typeWord.find("string") != std::string::npos)
        type = CONFIG_STRING;
    if (type < 0)
        return;

    const size_t equals = rest.find('=');
    if (equals == std::string::npos)
        return;

    ConfigEntry entry;
    entry.type = type;
    entry.name = rest.substr(0, equals);
    entry.valueText = rest.substr(equals + 1);
    entry.intValue = 0;
    entry.boolValue = false;
    if (type == CONFIG_BOOL || type == CONFIG_INT) {
        int32_t value = 0;
        if (!ParseInt(entry.valueText, &value))
            return;
        entry.intValue = value;
        entry.boolValue = value != 0;
    }
    m_entries.push_back(new ConfigEntry(entry));
}

const ConfigEntry* CConfigFile::Find(int type, const std::string& name) const {
    for (const ConfigEntry* entry : m_entries) {
        if (entry->type == type && entry->name == name)
            return entry;
    }
    return nullptr;
}

bool CConfigFile::GetBool(const std::string& name, bool defaultValue) {
    const ConfigEntry* entry = Find(CONFIG_BOOL, name);
    return entry ? entry->boolValue : defaultValue;
}

int CConfigFile::GetInt(const std::string& name, int defaultValue) {
    const ConfigEntry* entry = Find(CONFIG_INT, name);
    return entry ? entry->intValue : defaultValue;
}

std::string CConfigFile::GetString(const std::string& name, const std::string& defaultValue) {
    const ConfigEntry* entry = Find(CONFIG_STRING, name);
    return entry ? entry->valueText : defaultValue;
}
