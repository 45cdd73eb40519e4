#pragma once

#include <functional>
#include <string>

#include "character/Character/ISceneBehaviour.h"
#include "engine/Core/Event.h"

class ICharacter;
class IHoverable;

using HoverEventHandler = std::function<void(IHoverable& hoverable, ICharacter& character)>;

// The looked-at face of a world object: what the prompt shows, and the events of a character's view
// coming to rest on it and leaving it.
class IHoverable : public virtual ISceneBehaviour {
public:
    virtual const std::string& Title() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual const std::string& Description() const = 0;
    virtual void SetDescription(const std::string& description) = 0;
    // The description has gone through translation already.
    virtual bool TranslateDescription() const = 0;
    virtual void SetTranslateDescription(bool translate) = 0;

    // Raised when the title or the description is set, so a shown prompt refreshes.
    engine::Event<> DescriptionChanged;
    engine::Event<IHoverable&, ICharacter&> HoverStarted;
    engine::Event<IHoverable&, ICharacter&> HoverEnded;

    virtual void OnHoverStart(ICharacter& character) = 0;
    virtual void OnHoverEnd(ICharacter& character) = 0;
};
