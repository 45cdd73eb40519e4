#pragma once

#include "character/Character/ISceneBehaviour.h"

// The base of the stand-ins for character parts a character does not have yet. A stand-in belongs to
// no object: it only answers its interface's reads and refuses its requests. Made once and kept for
// the whole program, so no runtime ever owns or outlives it.
template <class T>
class NullCharacterPart : public SceneBehaviour {
public:
    static T& Instance() {
        static T* instance = new T();
        return *instance;
    }
};
