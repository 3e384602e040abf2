// The music: a score in text (parts of voices and chords, an order of parts) and instrument
// recipes, turned into the XM module "julsang.xm".
#pragma once

#include "xm_file.h"

#include <string>

bool BuildMusic(const std::string& scorePath, XmModule* module);
// Reads assetsDir/music/julsang.txt and writes outDir/julsang.xm.
bool MakeMusic(const std::string& assetsDir, const std::string& outDir);
