// The archives: members in the order of the archive list, packed with the bnd writer, and
// the header of their check values that the game compiles in.
#pragma once

#include <string>
#include <vector>

struct ArchivePlan {
    std::string name;                 // "gfx.bnd"
    std::vector<std::string> members; // file names in packing order
};

bool LoadArchivePlans(const std::string& path, std::vector<ArchivePlan>* plans);
// The constant a plan's check value gets: "gfx.bnd" -> "GFX_ARCHIVE_CHECK".
std::string CheckConstantName(const std::string& archive);
// Packs every archive of assetsDir/archives.txt from the files in looseDir into runDir,
// then writes the header.
bool PackArchives(const std::string& assetsDir, const std::string& looseDir,
                  const std::string& runDir, const std::string& headerPath);
