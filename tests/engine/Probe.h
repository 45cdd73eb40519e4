/*
 * Lets tests watch and steer a behaviour's life from outside. Each override passes its hook's name
 * and the matching std::function to Hook, the one place that records and runs code. The update
 * hooks raise their counters first, so these count with or without a recorder.
 */
#pragma once

#include <functional>

#include "engine/Core/Behaviour.h"
#include "tests/support/EngineTest.h"

// A behaviour that records its hooks as "Hook(name)" and can run a test's code in any of them.
class Probe : public engine::Behaviour {
public:
    explicit Probe(testing_support::EventRecorder* recorder = nullptr, bool recordUpdates = false)
        : _recorder(recorder), _recordUpdates(recordUpdates) {}

    std::function<void(Probe&)> onCreate, onEnable, onStart, onUpdate, onLateUpdate, onFixedUpdate, onDisable,
        onDestroy;
    void Touch();
    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;

protected:
    void OnCreate() override { Hook("OnCreate", onCreate); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void OnStart() override { Hook("OnStart", onStart); }
    void OnUpdate() override {
        ++updates;
        Hook("OnUpdate", onUpdate, _recordUpdates);
    }
    void OnLateUpdate() override {
        ++lateUpdates;
        Hook("OnLateUpdate", onLateUpdate, _recordUpdates);
    }
    void OnFixedUpdate() override {
        ++fixedUpdates;
        // Fixed updates stay out of the record even when recordUpdates is true; fixedUpdates still
        // counts them.
        Hook("OnFixedUpdate", onFixedUpdate, false);
    }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }

private:
    // Recording comes before the code runs, so whatever the code sets off is listed after this
    // hook.
    void Hook(const char* name, std::function<void(Probe&)>& code, bool record = true) {
        if (_recorder && record) _recorder->Record(name, Name());
        if (code) code(*this);
    }
    testing_support::EventRecorder* _recorder;
    bool _recordUpdates;
};
