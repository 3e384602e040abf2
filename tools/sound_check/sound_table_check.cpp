// The build's check that the game's sound table and the sound members of sounds.bnd name the
// same effects; every effect on one side only is printed by name and fails the build.
#include "packing.h"
#include "sound_state.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// The names, without ".wav" or ".ogg", of the sounds that the archive list packs into
// sounds.bnd.
bool ReadSoundMembers(const char* path, std::set<std::string>* members) {
    std::vector<ArchivePlan> plans;
    if (!LoadArchivePlans(path, &plans))
        return false;
    for (const ArchivePlan& plan : plans) {
        if (plan.name != "sounds.bnd")
            continue;
        for (const std::string& member : plan.members) {
            const size_t dot = member.rfind('.');
            if (dot == std::string::npos)
                continue;
            const std::string extension = member.substr(dot);
            if (extension == ".wav" || extension == ".ogg")
                members->insert(member.substr(0, dot));
        }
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
