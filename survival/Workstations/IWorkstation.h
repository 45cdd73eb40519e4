#pragma once

#include <string>
#include <vector>

#include "character/Character/ISceneBehaviour.h"

class IItemContainer;

// A world object whose containers the player works with on screen. The screens ask it for its
// containers while an inspection of it runs.
class IWorkstation : public virtual ISceneBehaviour {
public:
    // Overrides the engine object's name: a station is known by what the player reads.
    virtual const std::string& Name() const = 0;
    // Owned by the station, which outlives the inspection.
    virtual std::vector<IItemContainer*> GetContainers() = 0;
    virtual void BeginInspection() = 0;
    virtual void EndInspection() = 0;
};
