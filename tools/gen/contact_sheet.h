// The review sheet: every picture at its size on the background, mock screens laid out as
// the game lays them out, and the font's texts; one PNG, not shipped.
#pragma once

#include <string>

bool MakeContactSheet(const std::string& assetsDir, const std::string& fontDir,
                      const std::string& looseDir, const std::string& pngPath);
