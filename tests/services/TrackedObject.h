#pragma once

#include "foundation/YObject.h"

// An object that counts its destruction, for tests of ownership.
class TrackedObject : public YObject
{
public:
    explicit TrackedObject(int* deaths) : m_deaths(deaths) {}
    ~TrackedObject() override { ++*m_deaths; }

private:
    int* m_deaths;
};
