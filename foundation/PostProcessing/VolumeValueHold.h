#pragma once

#include <utility>

#include "engine/Core/Ref.h"
#include "engine/Rendering/PostProcessing/PostProcessEffectSettings.h"

// One run's hold on one value of a profile: a parameter it drives or the settings' active flag it
// switches on. The hold remembers what it found there and gives that back when the run ends, so the
// shared animation assets keep no state of any run.
//
// Runs that overlap on one value stack: only the newest writes it, and a run that ends under a newer
// one hands what it found up to that one instead of writing. Whatever order they end in, the last one
// to end gives back the value from before the first.
class VolumeValueHold {
public:
    virtual ~VolumeValueHold() = default;
    VolumeValueHold(const VolumeValueHold&) = delete;
    VolumeValueHold& operator=(const VolumeValueHold&) = delete;

    // Sets the value for progress t (0 to 1); a flag switched on for the run has nothing to animate.
    virtual void Animate(float /*t*/) {}
    // Gives back what was found (or hands it to the hold above) and leaves the stack; once.
    virtual void Dispose() = 0;
    // Puts this hold on top of `below`, a hold of an earlier run: true when both hold the same live
    // value, `below` is the newest on it and this one is on top of nothing yet.
    virtual bool StackOver(VolumeValueHold& below) = 0;

protected:
    VolumeValueHold() = default;
};

// The hold on a value of type V, a member of its settings: the settings are kept by handle, so a
// value whose settings left their profile is never written.
template <class V>
class HeldVolumeValue : public VolumeValueHold {
public:
    // `found` is what the run gives back: the value as it was, or what it stood for (off, for
    // settings added for the run).
    HeldVolumeValue(engine::PostProcessEffectSettings& owner, V& value, V found)
        : _owner(&owner), _value(&value), _found(std::move(found)) {}
    // A hold dropped without Dispose still gives back, so no stack keeps a pointer to it.
    ~HeldVolumeValue() override { HeldVolumeValue::Dispose(); }

    void Dispose() final {
        if (_disposed) return;
        if (_above) {
            _above->_found = std::move(_found);
            _above->_below = _below;
        } else if (V* value = Value()) {
            *value = std::move(_found);
        }
        _disposed = true;
        if (_below) _below->_above = _above;
        _above = nullptr;
        _below = nullptr;
    }

    bool StackOver(VolumeValueHold& below) final {
        auto* other = dynamic_cast<HeldVolumeValue*>(&below);
        if (!other || other == this || _below || other->_above || !Value() || other->Value() != Value())
            return false;
        other->_above = this;
        _below = other;
        return true;
    }

protected:
    // The value to write; null while a newer run holds it, once disposed, or once its settings are gone.
    V* Writable() const { return _above ? nullptr : Value(); }

private:
    V* Value() const { return _owner && !_disposed ? _value : nullptr; }

    engine::Ref<engine::PostProcessEffectSettings> _owner;
    // Raw: a member of _owner, followed only while _owner is alive.
    V* _value;
    V _found;
    // Raw: holds of other runs on the same value, which unlink themselves when they are disposed.
    HeldVolumeValue* _above = nullptr;
    HeldVolumeValue* _below = nullptr;
    bool _disposed = false;
};
