#pragma once

#include "engine/Core/Object.h"
#include "engine/Core/Ref.h"

// Motion data held by a motion or a handler: data assets can be unloaded or destroyed, and then
// read as none. Data that is no object (a record inside an asset) is its owner's to watch.
template <class T>
class MotionDataRef {
public:
    MotionDataRef() = default;
    MotionDataRef(T* data) { Reset(data); }

    void Reset(T* data) {
        _data = data;
        auto* asset = dynamic_cast<engine::Object*>(data);
        _isAsset = asset != nullptr;
        _asset = asset;
    }
    T* Get() const { return _isAsset && !_asset ? nullptr : _data; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* _data = nullptr;
    engine::Ref<engine::Object> _asset;
    bool _isAsset = false;
};
