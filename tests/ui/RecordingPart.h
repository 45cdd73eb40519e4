/*
 * Turns the attach and detach hooks of an interface part into recorder lines, so that tests can
 * compare the order of calls across several parts sharing one recorder.
 */
#pragma once

#include "tests/support/EngineTest.h"
#include "ui/Character/CharacterUIBehaviour.h"

// A character interface part that records "Name attached(character)" and "Name detached(character)".
class RecordingPart : public CharacterUIBehaviour {
public:
    explicit RecordingPart(testing_support::EventRecorder* recorder) : _recorder(recorder) {}

protected:
    void OnCharacterAttached(ICharacter& c) override { _recorder->Record(Name() + " attached", c.Name()); }
    void OnCharacterDetached(ICharacter& c) override { _recorder->Record(Name() + " detached", c.Name()); }

private:
    testing_support::EventRecorder* _recorder;
};
