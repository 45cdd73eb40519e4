#pragma once

#include <type_traits>

#include "character/Motion/IMotionDataHandler.h"
#include "character/Motion/MotionBehaviour.h"
#include "character/Motion/MotionDataRef.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"

// A motion driven by the data of key T that the data handler on its object picks for the current
// movement state. A motion whose object has no data handler logs that once and stays without data.
template <class T>
class DataMotionBehaviour : public MotionBehaviour {
    static_assert(std::is_base_of_v<IMotionData, T>, "motion data is keyed by an IMotionData type");

public:
    // Null until the handler first tells the motion, and whenever no data applies.
    T* Data() const { return _data.Get(); }

protected:
    void OnEnable() override {
        MotionBehaviour::OnEnable();
        if (IMotionDataHandler* handler = FindHandler()) handler->template RegisterBehaviour<T>(Callback());
    }
    void OnDisable() override {
        MotionBehaviour::OnDisable();
        if (IMotionDataHandler* handler = _handler.Get()) handler->template UnregisterBehaviour<T>(Callback());
    }

    virtual T* GetDataFromPreset(IMotionDataHandler& handler) { return handler.template GetData<T>(); }
    virtual void OnDataChanged(T* /*data*/) {}

private:
    MotionDataChangedDelegate Callback() {
        return MotionDataChangedDelegate::Bind<&DataMotionBehaviour::DataChanged>(this);
    }

    IMotionDataHandler* FindHandler() {
        if (!_handler && !_handlerMissingLogged) {
            _handler = GetSceneObject().template GetComponent<IMotionDataHandler>();
            if (!_handler) {
                _handlerMissingLogged = true;
                engine::Log::Error("No motion data handler found on this object; the motion stays idle.",
                                   &GetSceneObject());
            }
        }
        return _handler.Get();
    }

    void DataChanged(IMotionDataHandler& handler, bool forceUpdate) {
        T* old = Data();
        _data.Reset(GetDataFromPreset(handler));
        T* current = Data();
        if (!current) {
            PositionSpring.SetTargetValue(glm::vec3(0));
            RotationSpring.SetTargetValue(glm::vec3(0));
        }
        if (forceUpdate || current != old) OnDataChanged(current);
    }

    MotionDataRef<T> _data;
    engine::Ref<IMotionDataHandler> _handler;
    bool _handlerMissingLogged = false;
};
