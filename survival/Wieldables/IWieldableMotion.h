#pragma once

// The motion of a wieldable: its hands' and head's motion mixers and data handlers, given by its
// motion component. Only named for now; a wieldable without one has no motion.
class IWieldableMotion {
public:
    virtual ~IWieldableMotion() = default;
};
