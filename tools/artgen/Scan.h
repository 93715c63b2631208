#pragma once
// Reads the resource folder (layouts, configuration tables, skeletons,
// atlases, particle and sheet descriptions, armatures) and the game's
// sources, and lists every picture they name.
#include <string>
#include <vector>

#include "artgen/Catalog.h"

namespace artgen {

// A resource-relative path made safe: "./" parts dropped, backslashes turned;
// empty for absolute paths, ".." parts, "null" and other non-paths.
std::string cleanPath(const std::string& path);
std::string dirOf(const std::string& path);   // with the trailing '/', or ""
std::string stemOf(const std::string& path);  // file name without folder and extension

// Fills `cat`; `log` gets one line per file that could not be read.
void scanResources(const std::string& resDir, const std::vector<std::string>& sourceDirs, Catalog& cat,
                   std::vector<std::string>& log);

}  // namespace artgen
