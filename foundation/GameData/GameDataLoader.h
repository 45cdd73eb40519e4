#pragma once

#include <string_view>

#include "engine/Content/Resources.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Runtime.h"

// The one place the game's catalogue assets are loaded from their fixed resource paths. The asset
// found is kept for the runtime (by a handle: the resource cache owns it). A missing asset, or one of
// another type, is reported once per runtime rather than on every access (callers ask often and then
// fall back to defaults); each access asks the cache again.
class GameDataLoader {
public:
    template <class T>
    static T* Load(std::string_view path, std::string_view typeName) {
        Slot<T>& slot = engine::Service<Slot<T>>();
        if (T* held = slot.asset.Get()) return held;
        T* loaded = dynamic_cast<T*>(engine::Resources::LoadObject(path));
        if (!loaded) ReportMissing(path, typeName, slot.reported);
        slot.asset = loaded;
        return loaded;
    }

private:
    template <class T>
    struct Slot {
        engine::Ref<T> asset;
        bool reported = false;
    };
    static void ReportMissing(std::string_view path, std::string_view typeName, bool& reported);
};
