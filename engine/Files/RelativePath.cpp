/*
 * Works on the text alone, splitting at '/' and rebuilding, without asking the file system.
 */
#include "engine/Files/RelativePath.h"

#include <algorithm>

namespace engine {

RelativePath RelativePath::Normalize(std::string_view path) {
    if (path.empty()) return {{}, Fault::Empty};
    if (path.front() == '/') return {{}, Fault::Rooted};
    RelativePath out;
    size_t start = 0;
    while (start <= path.size()) {
        // With no slash left, find gives npos; capped to the size, it ends the last part and then
        // the loop.
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part == "..") return {{}, Fault::LeavesFolder};
        if (!part.empty() && part != ".") {
            if (!out.path.empty()) out.path += '/';
            out.path += part;
        }
        start = slash + 1;
    }
    return out;
}

}  // namespace engine
