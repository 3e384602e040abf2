// The archives and the header of their check values.
#include "packing.h"

#include "bnd_writer.h"
#include "crc32.h"
#include "file_util.h"
#include "recipe.h"

#include <cctype>
#include <cstdio>

// Turns the archive list into packed files and a generated C++ header. PackArchives takes its
// plans from LoadArchivePlans, reads each member whole from looseDir, has BuildArchive pack them
// in list order and writes the result to runDir. It adds one constant per archive, named by
// CheckConstantName, to a header text that is written only after the last archive has succeeded. A
// failure returns false at once, and archives written earlier in the loop stay on disk.
bool LoadArchivePlans(const std::string& path, std::vector<ArchivePlan>* plans) {
    plans->clear();
    std::vector<RecipeLine> lines;
    if (!ReadRecipe(path, &lines))
        return false;
    for (const RecipeLine& line : lines) {
        if (line.words[0] == "archive" && line.words.size() == 2) {
            plans->push_back(ArchivePlan{line.words[1], {}});
        } else if (line.words.size() == 1 && !plans->empty()) {
            plans->back().members.push_back(line.words[0]);
        } else {
            std::fprintf(stderr, "%s:%d: expected 'archive NAME' or one member name\n",
                         path.c_str(), line.number);
            return false;
        }
    }
    // A list without a single archive line counts as a failure.
    return !plans->empty();
}

std::string CheckConstantName(const std::string& archive) {
    // Without a dot, find gives npos and substr keeps the whole name. Other punctuation becomes
    // '_', so "sound-fx.bnd" gives SOUND_FX_ARCHIVE_CHECK.
    std::string stem = archive.substr(0, archive.find('.'));
    for (char& c : stem)
        c = std::isalnum((unsigned char)c) ? (char)std::toupper((unsigned char)c) : '_';
    return stem + "_ARCHIVE_CHECK";
}

bool PackArchives(const std::string& assetsDir, const std::string& looseDir,
                  const std::string& runDir, const std::string& headerPath) {
    std::vector<ArchivePlan> plans;
    if (!LoadArchivePlans(assetsDir + "/archives.txt", &plans))
        return false;
    std::string header =
        "// Check values of the data archives as built: the complement of each archive's "
        "CRC-32.\n#pragma once\n\n#include <cstdint>\n\n";
    for (const ArchivePlan& plan : plans) {
        std::vector<BndMember> members;
        for (const std::string& name : plan.members) {
            BndMember m;
            m.name = name;
            if (!ReadWholeFile(looseDir + "/" + name, &m.data))
                return false;
            members.push_back(std::move(m));
        }
        std::vector<uint8_t> bytes;
        if (!BuildArchive(members, &bytes)) {
            std::fprintf(stderr, "a member name of %s is unusable\n", plan.name.c_str());
            return false;
        }
        if (!WriteWholeFile(runDir + "/" + plan.name, bytes))
            return false;
        const uint32_t check = Crc32(bytes.data(), bytes.size()) ^ 0xFFFFFFFFu;
        char line[128];
        std::snprintf(line, sizeof(line), "constexpr uint32_t %s = 0x%08Xu;\n",
                      CheckConstantName(plan.name).c_str(), check);
        header += line;
    }
    // Left alone when unchanged, so that the game is not rebuilt for nothing.
    std::string previous;
    // The header may not exist yet, as on a first build; that is no error and leads straight to
    // the write below.
    FILE* existing = std::fopen(headerPath.c_str(), "rb");
    if (existing) {
        std::fclose(existing);
        if (ReadTextFile(headerPath, &previous) && previous == header)
            return true;
    }
    return WriteTextFile(headerPath, header);
}
