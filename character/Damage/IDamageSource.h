#pragma once

#include <string>

// Whatever deals damage; every character is one, named after the character.
class IDamageSource {
public:
    virtual ~IDamageSource() = default;
    virtual std::string SourceName() const = 0;
};
