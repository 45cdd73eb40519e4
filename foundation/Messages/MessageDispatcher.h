#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Event.h"
#include "foundation/Messages/IMessageListener.h"

// The bus that carries notices to the player from game logic to whatever displays them. There is no
// queue: a notice sent while nobody listens is gone.
class MessageDispatcher {
public:
    // A listener added twice is called twice. One destroyed while it is still listed is skipped and
    // forgotten, never called.
    void AddListener(IMessageListener* listener);
    // Removes the first occurrence; an unknown listener changes nothing.
    void RemoveListener(IMessageListener* listener);

    // Calls every listener in the order they were added. Listeners may add or remove listeners (or
    // send further notices) from inside their call: one removed meanwhile is not called later in this
    // dispatch, one added meanwhile first hears the next one.
    void Dispatch(ICharacter* character, MessageType type, const std::string& message,
                  engine::ImageAsset* sprite = nullptr);

private:
    struct Subscription {
        std::weak_ptr<const bool> alive;
        // Raw: followed only while `alive` says the listener still exists.
        IMessageListener* listener;
        engine::EventToken token;
    };

    // Drops the subscriptions of destroyed listeners, so a new listener at a dead one's address is
    // never mistaken for it.
    void ForgetDestroyed();

    // In the order they were added, as the event calls them.
    std::vector<Subscription> _subscriptions;
    engine::Event<ICharacter*, const MessageArgs&> _listeners;
};
