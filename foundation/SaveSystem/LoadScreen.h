#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"
#include "engine/Routines/Routine.h"

// What covers the screen while a scene loads. The interface supplies the real one.
class LoadScreen : public engine::Behaviour {
public:
    engine::Event<> Started;
    engine::Event<> Destroyed;

    // Ends once the screen is covered.
    virtual engine::Routine FadeIn() = 0;
    // Starts uncovering and returns at once.
    virtual void FadeOut() = 0;
    virtual void HideSaveIcon() = 0;
    virtual void ShowLoadIcon() = 0;

protected:
    void OnStart() override { Started.Raise(); }
    void OnDestroy() override { Destroyed.Raise(); }
};

// Covers and uncovers at once; stands in until the interface's fade screen, and keeps a level
// manager made without an asset working.
class InstantLoadScreen final : public LoadScreen {
public:
    engine::Routine FadeIn() override;
    void FadeOut() override { _covered = false; }
    void HideSaveIcon() override { _saveIcon = false; }
    void ShowLoadIcon() override { _saveIcon = true; }
    bool Covered() const { return _covered; }
    bool SaveIconShown() const { return _saveIcon; }

private:
    bool _covered = false;
    bool _saveIcon = false;
};
