#pragma once

// A character's health. Its members come with the health manager.
class IHealthManager {
public:
    virtual ~IHealthManager() = default;
};
