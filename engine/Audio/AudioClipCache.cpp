#include "engine/Audio/AudioClipCache.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/Audio/AudioDecoder.h"
#include "engine/Content/ContentRoot.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Files/RelativePath.h"

namespace engine {

namespace {

struct Cache {
    std::map<std::string, std::shared_ptr<const AudioClipData>, std::less<>> clips;
    // Names that reach outside the content folder, as written, so each is reported once.
    std::set<std::string, std::less<>> refused;
};

// Decoded from content files, so dropped with the loaded content.
Cache& TheCache() { return Resources::Derived<Cache>(); }

// `relative` is the file's one spelling inside the content folder.
std::shared_ptr<const AudioClipData> Decode(const std::string& relative) {
    const std::filesystem::path full = ContentRoot::Path() / relative;
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("audio: the sound file '{}' cannot be opened", full.string()));
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto data = std::make_shared<AudioClipData>();
    std::string why;
    if (!AudioDecoder::Decode(bytes, *data, why)) {
        Log::Error(fmt::format("audio: the sound file '{}' cannot be decoded: {}", full.string(), why));
        return nullptr;
    }
    return data;
}

}  // namespace

std::shared_ptr<const AudioClipData> AudioClipCache::Load(std::string_view file) {
    Cache& cache = TheCache();
    // Content names files below its own folder only.
    const RelativePath relative = RelativePath::Normalize(file);
    if (!relative) {
        if (!cache.refused.emplace(file).second) return nullptr;
        Log::Error(fmt::format("audio: the sound file '{}' is refused: it must lie inside the content folder",
                               file));
        return nullptr;
    }
    // By the full path, so another content folder never finds this one's sounds.
    std::string key = (ContentRoot::Path() / relative.path).string();
    if (auto it = cache.clips.find(key); it != cache.clips.end()) return it->second;
    auto data = Decode(relative.path);
    cache.clips.emplace(std::move(key), data);
    return data;
}

}  // namespace engine
