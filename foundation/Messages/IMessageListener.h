#pragma once

#include <memory>

#include "foundation/Messages/MessageArgs.h"

// Only passed through here: the bus carries the character a notice concerns to its listeners, which
// live above the character layer and know the type.
class ICharacter;

// Whatever shows the player's notices.
class IMessageListener {
public:
    IMessageListener() = default;
    // A copy is a listener of its own: it gets a mark of its own, which the original's end leaves alone.
    IMessageListener(const IMessageListener&) {}
    IMessageListener& operator=(const IMessageListener&) { return *this; }
    virtual ~IMessageListener() = default;

    // `character` may be null for a notice that concerns no one in particular.
    virtual void OnMessageReceived(ICharacter* character, const MessageArgs& args) = 0;

private:
    friend class MessageDispatcher;
    // Ends with the listener, so a bus that still lists one destroyed without leaving it skips it.
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};
