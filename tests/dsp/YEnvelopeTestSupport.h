#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "dsp/envelope/YEnvelope.h"
#include "foundation/YSynchronizer.h"

// A point of a test envelope; fields not named keep the defaults of a new point, except
// the flags, which start clear so that LockSides does not hide SmoothX2.
struct YTestPoint
{
    double x = 0;
    double y = 0;
    int32_t type = YEnvelope::Mode2;
    double curvatureY = 0;
    double curvatureX = 0;
    double smooth1 = 0;
    double smooth2 = 0;
    uint8_t flags = 0;
    int32_t smoothingType = YEnvelope::SmoothingMode1;
};

inline void YSetTestPoints(YEnvelope& envelope, std::initializer_list<YTestPoint> points)
{
    envelope.Points.Clear();
    for (const YTestPoint& p : points)
    {
        YEnvelope::Point* point = new YEnvelope::Point(p.x, p.y);
        point->Type = p.type;
        point->CurvatureY = p.curvatureY;
        point->CurvatureX = p.curvatureX;
        point->SmoothX1 = p.smooth1;
        point->SmoothX2 = p.smooth2;
        point->Flags = p.flags;
        point->SmoothingType = p.smoothingType;
        envelope.Points.Add(point);
    }
}

// The x positions of the envelope's points, in list order.
inline std::vector<double> YPointXs(const YEnvelope& envelope)
{
    std::vector<double> xs;
    for (const YEnvelope::Point* point : envelope.Points)
        xs.push_back(point->X);
    return xs;
}

// A lock that grants or refuses every Acquire and counts the calls.
class YCountingLock final : public YSynchronizer
{
public:
    explicit YCountingLock(bool grant) : grant_(grant) {}
    uint32_t Acquire(uint32_t timeout) override
    {
        ++acquired;
        lastTimeout = timeout;
        return grant_ ? 0 : 1;
    }
    void Release() override { ++released; }
    int acquired = 0;
    int released = 0;
    uint32_t lastTimeout = 0;

private:
    bool grant_;
};
