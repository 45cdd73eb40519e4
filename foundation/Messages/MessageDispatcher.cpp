#include "foundation/Messages/MessageDispatcher.h"

void MessageDispatcher::AddListener(IMessageListener* listener) {
    if (listener) _listeners.Add(listener, &IMessageListener::OnMessageReceived);
}

void MessageDispatcher::RemoveListener(IMessageListener* listener) {
    _listeners.Remove(listener, &IMessageListener::OnMessageReceived);
}

void MessageDispatcher::Dispatch(ICharacter* character, MessageType type, const std::string& message,
                                 engine::ImageAsset* sprite) {
    const MessageArgs args(type, message, sprite);
    _listeners.Raise(character, args);
}
