#pragma once

#include "character/Character/ISceneBehaviour.h"
#include "engine/Core/Runtime.h"

// The base of the stand-ins for character parts a character does not have yet. A stand-in belongs to
// no object: it only answers its interface's reads and refuses its requests. Its events can still be
// listened to, so each runtime has its own stand-in, gone with it.
template <class T>
class NullCharacterPart : public SceneBehaviour {
public:
    static T& Instance() { return engine::Service<T>(); }
};
