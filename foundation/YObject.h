#pragma once

// The root of the framework's polymorphic classes: objects deleted through a base
// pointer are destroyed completely.
class YObject
{
public:
    virtual ~YObject() = default;
};
