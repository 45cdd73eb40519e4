#pragma once

#include <memory>
#include <string>

#include "character/Motion/EaseType.h"
#include "character/Tweens/Tweens.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Serialization/SaveRecord.h"

namespace engine {
class Object;
}

template <class T = void, class TComponent = void>
class ComponentTween;

// A designer's description of one property animation, read from content inside a sequence. Content
// names each kind by its registered type ("$type"), which makes the typed tweens records of the
// content layer; they are never saved. `ComponentTween<>` names this base.
template <>
class ComponentTween<void, void> : public engine::SaveRecord {
public:
    virtual void Play(bool useUnscaledTime, int loopCount, bool pingPong) = 0;
    // Jumps to a point of the pass (0..1): a playing tween moves on from there; an idle one writes the
    // value of that point to its component and plays nothing.
    virtual void SetTime(float time) = 0;
    virtual void Stop() = 0;

    // False when the component was never set or has been destroyed.
    virtual bool HasComponent() const = 0;
    // The registered type name, for messages.
    std::string Kind() const;

    // One line for a tween that cannot act for want of its component; `host` names who played it.
    void ReportMissingComponent(const engine::Object* host) const;

protected:
    // After the fields were read: an ease that names no curve would hold the value at its start for
    // the whole play, so it is refused with a line naming the file, keeping the ease there was.
    static void CheckEase(EaseType& ease, EaseType before, const engine::ReadContext& context);
    // Whether the runtime's tween pools still exist, for a destructor running late in a teardown.
    static bool PoolsExist();
};

// The property of a TComponent as a value of type T, tweened by a pooled ValueTween<T>. The typed
// tweens say how to read and write it.
template <class T, class TComponent>
class ComponentTween : public ComponentTween<> {
public:
    ComponentTween() = default;
    // Gives back a tween still out, unless the runtime and its pools are already gone.
    ~ComponentTween() override {
        if (_tween && PoolsExist()) Stop();
    }

    void Play(bool useUnscaledTime, int loopCount, bool pingPong) override {
        Stop();
        if (!_component) {
            ReportMissingComponent(nullptr);
            return;
        }
        ValueTween<T>* tween = Prepare();
        tween->SetLoop(loopCount, pingPong).SetCompleteCallback([this, tween] {
            if (_tween == tween) _tween = nullptr;
            Tweens::Release(tween);
        });
        _tween = tween;
        tween->Play(_component.Get(), _delay, useUnscaledTime);
        // No open scene to play in: nothing will complete it.
        if (_tween == tween && !tween->IsPlaying()) GiveBack();
    }

    void SetTime(float time) override {
        if (_tween && _tween->IsPlaying()) {
            _tween->SetTime(time);
            return;
        }
        Stop();
        if (!_component) {
            ReportMissingComponent(nullptr);
            return;
        }
        // Idle: the end state at once, whatever the time asked for.
        ValueTween<T>* tween = Prepare();
        tween->SetTime(1.0f);
        Tweens::Release(tween);
    }

    void Stop() override {
        if (!_tween) return;
        ValueTween<T>* tween = _tween;
        tween->Stop();
        // Its completion gave it back, unless the play had ended without it: an owner destroyed
        // mid-play, or a scene gone with its driver.
        if (_tween == tween) GiveBack();
    }

    bool HasComponent() const override { return static_cast<bool>(_component); }
    // The pooled tween while one is out; null otherwise.
    ValueTween<T>* Tween() const { return _tween; }

    void ReadFields(const nlohmann::json& json, engine::ReadContext& context) override {
        ComponentTween<>::ReadFields(json, context);
        const EaseType before = _easeType;
        engine::ReadFieldList(json, *this, context);
        CheckEase(_easeType, before, context);
    }
    void WriteFields(nlohmann::json& json, engine::WriteContext& context) const override {
        ComponentTween<>::WriteFields(json, context);
        engine::WriteFieldList(json, *this, context);
    }
    void CopyFieldsFrom(const engine::Object& source, engine::CopyContext& context) override {
        ComponentTween<>::CopyFieldsFrom(source, context);
        engine::CopyFieldList(*this, static_cast<const ComponentTween&>(source), context);
    }

protected:
    // Writes the property; called only while the component lives.
    virtual void OnUpdate(T value) = 0;
    // Reads the property; called only while the component lives.
    virtual T GetValueFromComponent() const = 0;

    engine::Ref<TComponent> _component;
    // Seconds to wait before the tween starts moving.
    float _delay = 0.0f;
    // Seconds of one pass.
    float _duration = 1.0f;
    EaseType _easeType = EaseType::Linear;
    // Start from wherever the property is when the play begins, so a replay never jumps.
    bool _fromIsCurrent = true;
    T _valueFrom{};
    // The target is _valueFrom combined with _valueTo, also when starting from the current value.
    bool _toIsRelative = false;
    T _valueTo{};

private:
    CAMPER_FIELD_VISITOR(ComponentTween, _component, _delay, _duration, _easeType, _fromIsCurrent, _valueFrom,
                         _toIsRelative, _valueTo)

    // A pooled tween from the start to the target with this description's timing, writing the
    // property while the component lives; not yet playing and without loops.
    ValueTween<T>* Prepare() {
        ValueTween<T>* tween = Tweens::Get<T>(_fromIsCurrent ? GetValueFromComponent() : _valueFrom);
        tween->SetUpdateCallback([this](T value) {
            if (_component) OnUpdate(value);
        });
        tween->SetDuration(_duration).SetEase(_easeType);
        tween->SetTo(_toIsRelative ? tween->CombineValues(_valueFrom, _valueTo) : _valueTo, false);
        return tween;
    }

    void GiveBack() {
        ValueTween<T>* tween = _tween;
        _tween = nullptr;
        Tweens::Release(tween);
    }

    ValueTween<T>* _tween = nullptr;
};

// Entries of a sequence: {"$type": registered tween type, fields...}, or null for an empty entry.
// A type that is not a registered component tween is refused with a line and leaves the entry empty.
// Copies (instantiation) clone each entry with its component pointed at the copy's.
template <>
struct engine::Serializer<std::shared_ptr<ComponentTween<>>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<ComponentTween<>>& tween, ReadContext& context);
    static nlohmann::json Write(const std::shared_ptr<ComponentTween<>>& tween, WriteContext& context);
    static void Copy(std::shared_ptr<ComponentTween<>>& to, const std::shared_ptr<ComponentTween<>>& from,
                     CopyContext& context);
};
