#pragma once

#include "foundation/Messages/MessageArgs.h"

// Only passed through here: the bus carries the character a notice concerns to its listeners, which
// live above the character layer and know the type.
class ICharacter;

// Whatever shows the player's notices.
class IMessageListener {
public:
    virtual ~IMessageListener() = default;
    // `character` may be null for a notice that concerns no one in particular.
    virtual void OnMessageReceived(ICharacter* character, const MessageArgs& args) = 0;
};
