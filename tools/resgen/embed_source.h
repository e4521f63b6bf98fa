// Writes the C++ source that puts the resource files into the executable and lists them in
// platform::ResourceTable().
#pragma once
#include <string>
#include <vector>

namespace art {

struct EmbeddedFile {
    std::string type;   // "BITMAP", "sound", "ICON", ...
    unsigned id;
    std::string path;   // absolute path of the file to include
    size_t size;
};

std::string EmbedSource(const std::vector<EmbeddedFile>& files);

} // namespace art
