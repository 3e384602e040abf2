// The build's check that the game's sound table and the sound members of sounds.bnd name the
// same effects; every effect on one side only is printed by name and fails the build.
#include "sound_state.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// The names, without ".wav" or ".ogg", of the sounds that archives.txt packs into sounds.bnd.
bool ReadSoundMembers(const char* path, std::set<std::string>* members) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path);
        return false;
    }
    std::string line;
    std::string archive;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#')
            continue;
        if (word == "archive") {
            words >> archive;
            continue;
        }
        const size_t dot = word.rfind('.');
        if (archive != "sounds.bnd" || dot == std::string::npos)
            continue;
        const std::string extension = word.substr(dot);
        if (extension == ".wav" || extension == ".ogg")
            members->insert(word.substr(0, dot));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_table_check ARCHIVES_TXT\n");
        return 2;
    }
    std::set<std::string> members;
    if (!ReadSoundMembers(argv[1], &members))
        return 1;
    int disagreements = 0;
    std::set<std::string> rows;
    for (const SoundSample& sample : g_soundSamples) {
        rows.insert(sample.name);
        if (members.count(sample.name) == 0) {
            std::fprintf(stderr, "%s: sounds.bnd has no member %s.wav for sound id %d\n", argv[1],
                         sample.name, sample.id);
            ++disagreements;
        }
    }
    for (const std::string& member : members) {
        if (rows.count(member) == 0) {
            std::fprintf(stderr,
                         "g_soundSamples (game/src/sound_state.h) has no row for %s of "
                         "sounds.bnd\n",
                         member.c_str());
            ++disagreements;
        }
    }
    return disagreements == 0 ? 0 : 1;
}
