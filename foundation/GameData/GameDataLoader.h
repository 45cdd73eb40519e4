#pragma once

#include <string_view>

#include "engine/Content/Resources.h"
#include "engine/Core/Ref.h"

// The one place the game's catalogue assets are loaded from their fixed resource paths. A missing
// asset, or one of another type, is reported once per run of the resource cache rather than on every
// access (callers ask often and then fall back to defaults); each access asks the cache again.
class GameDataLoader {
public:
    template <class T>
    static T* Load(engine::Ref<T>& slot, std::string_view path, std::string_view typeName, bool& reported) {
        if (T* held = slot.Get()) return held;
        T* loaded = dynamic_cast<T*>(engine::Resources::LoadObject(path));
        if (!loaded) ReportMissing(path, typeName, reported);
        slot = loaded;
        return loaded;
    }

private:
    static void ReportMissing(std::string_view path, std::string_view typeName, bool& reported);
};
