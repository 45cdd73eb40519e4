#include "engine/Audio/AudioClipCache.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/Audio/AudioDecoder.h"
#include "engine/Content/ContentRoot.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Log.h"

namespace engine {

namespace {

struct Cache {
    std::map<std::string, std::shared_ptr<const AudioClipData>, std::less<>> clips;
    bool listening = false;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Content names files below its own folder only.
bool StaysInside(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

std::shared_ptr<const AudioClipData> Decode(std::string_view file) {
    const std::filesystem::path relative(file);
    if (!StaysInside(relative)) {
        Log::Error(fmt::format("audio: the sound file '{}' is refused: it must lie inside the content folder",
                               file));
        return nullptr;
    }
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
    if (!cache.listening) {
        cache.listening = true;
        Resources::AddResetListener([] { TheCache().clips.clear(); });
    }
    // By the full path, so another content folder never finds this one's sounds.
    std::string key = (ContentRoot::Path() / std::filesystem::path(file)).string();
    if (auto it = cache.clips.find(key); it != cache.clips.end()) return it->second;
    auto data = Decode(file);
    cache.clips.emplace(std::move(key), data);
    return data;
}

void AudioClipCache::Clear() {
    TheCache().clips.clear();
}

}  // namespace engine
