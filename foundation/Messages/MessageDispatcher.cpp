/*
 * Pairs each listener with a handler on one event and remembers the token that takes the handler
 * off again. Both lists must change together, so adding, removing and dispatching first clear out
 * destroyed listeners.
 */
#include "foundation/Messages/MessageDispatcher.h"

#include <algorithm>

void MessageDispatcher::AddListener(IMessageListener* listener) {
    if (!listener) return;
    ForgetDestroyed();
    std::weak_ptr<const bool> alive = listener->_alive;
    const engine::EventToken token =
        _listeners.Add([alive, listener](ICharacter* character, const MessageArgs& args) {
            // Checked at call time too, because a listener may be destroyed by an earlier one
            // during the same dispatch, after the clean-up has run.
            if (!alive.expired()) listener->OnMessageReceived(character, args);
        });
    _subscriptions.push_back({std::move(alive), listener, token});
}

void MessageDispatcher::RemoveListener(IMessageListener* listener) {
    ForgetDestroyed();
    auto it = std::find_if(_subscriptions.begin(), _subscriptions.end(),
                           [listener](const Subscription& s) { return s.listener == listener; });
    if (it == _subscriptions.end()) return;
    _listeners.Remove(it->token);
    _subscriptions.erase(it);
}

void MessageDispatcher::Dispatch(ICharacter* character, MessageType type, const std::string& message,
                                 engine::ImageAsset* sprite) {
    ForgetDestroyed();
    const MessageArgs args(type, message, sprite);
    _listeners.Raise(character, args);
}

void MessageDispatcher::ForgetDestroyed() {
    std::erase_if(_subscriptions, [this](const Subscription& s) {
        if (!s.alive.expired()) return false;
        // Drops the event's handler along with the entry, whose token is the only way to reach it.
        _listeners.Remove(s.token);
        return true;
    });
}
