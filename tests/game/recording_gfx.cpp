// The recording renderer of the game tests.
#include "recording_gfx.h"

#include <algorithm>
#include <cstdio>

// Turns renderer and texture calls into text lines in one shared list, so that tests can compare
// both the order and the arguments of what was drawn. The texture manager writes through a pointer
// to the renderer's list, which is null while recording is off; its handles are still given out
// and removed then.
bool CRecordingTextures::Bind(const TextureHandle& handle) {
    if (calls)
        calls->push_back("Bind " + std::to_string(handle.uid));
    return true;
}

TextureHandle CRecordingTextures::Load(std::string name, bool mipmap) {
    if (calls)
        calls->push_back("Load " + name + (mipmap ? " mipmap" : " plain"));
    TextureHandle handle;
    // The attempt is already in the list, but a missing name takes no uid and gets the default
    // handle.
    if (std::find(missing.begin(), missing.end(), name) != missing.end())
        return handle;
    auto found = m_byName.find(name);
    if (found == m_byName.end())
        found = m_byName.emplace(name, m_nextUid++).first;
    handle.uid = found->second;
    return handle;
}

void CRecordingTextures::Delete(const TextureHandle& handle) {
    if (calls)
        calls->push_back("Delete " + std::to_string(handle.uid));
    // Handles carry no name, so the entry is searched by uid. The uid is not given out again:
    // loading the same name later makes a new one.
    for (auto it = m_byName.begin(); it != m_byName.end(); ++it) {
        if (it->second == handle.uid) {
            m_byName.erase(it);
            break;
        }
    }
}

std::vector<std::string> CRecordingGfx::Calls(const std::string& prefix, size_t first) const {
    std::vector<std::string> out;
    for (size_t i = first; i < calls.size(); ++i) {
        // Only the start has to agree, so "Begin" also finds "Begin2D".
        if (calls[i].compare(0, prefix.size(), prefix) == 0)
            out.push_back(calls[i]);
    }
    return out;
}

void CRecordingGfx::RecordMatrix(const char* name, const float m[16]) {
    if (!recording)
        return;
    std::string line = name;
    for (int i = 0; i < 16; ++i)
        Append(&line, m[i]);
    calls.push_back(line);
}

void CRecordingGfx::Append(std::string* line, int value) {
    char text[32];
    // 7 becomes "7" and 2929 becomes "0xB71"; negative values stay decimal.
    std::snprintf(text, sizeof text, value > 255 ? " 0x%X" : " %d", value);
    *line += text;
}

void CRecordingGfx::Append(std::string* line, float value) {
    char text[32];
    std::snprintf(text, sizeof text, " %g", double(value));
    *line += text;
}
