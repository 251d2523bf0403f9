#pragma once

#include <cstdint>

#include "foundation/YColorOp.h"
#include "foundation/YList.h"
#include "foundation/YNameTable.h"
#include "foundation/YString.h"

class YDrawer;
struct YXMLArchive;

// round(v) = floor(v), plus 1 when v - floor(v) >= 0.5 (halves up, also below 0), limited
// to the 64-bit range; NaN gives 0.
int64_t YEnvelopeRound(double v) noexcept;
// The number of stairs, pulses, teeth, triangles or waves a curvature c selects:
// round(64 c^2), limited to 1..64 (curvatures beyond 1 give 64, NaN gives 1).
int32_t YEnvelopeRepetitionCount(double c) noexcept;

// The system's editable curve: control points inside [MinX, MaxX] x [MinY, MaxY]. Each
// point carries the curve type and curvature of the segment that starts at it and the
// smoothing of the corner at it; YEnvelopeComputer compiles the points into segments. An
// envelope has no lock: its owner guards it.
class YEnvelope
{
public:
    // The curve type of the segment that starts at a point; stored under the names of
    // YEnvelopePointTypeNames.
    enum PointType : int32_t
    {
        Mode1 = 0,
        Mode2 = 1,
        Mode3 = 2,
        Free1 = 3,
        Double1 = 4,
        Smooth1 = 5,
        Smooth2 = 6,
        Stairs = 7,
        Pulses = 8,
        Saw = 9,
        Triangles = 10,
        Sines = 11,
    };
    static constexpr int32_t PointTypeCount = 12;

    // The smoothing algorithm of a corner; stored under the names of
    // YEnvelopeSmoothingTypeNames.
    enum SmoothingMode : int32_t
    {
        SmoothingMode1 = 0, // slower, usually less unnecessary curving
        SmoothingMode2 = 1, // faster
    };

    // Point flags. 32 and 128 are not used by the envelope but travel with the byte.
    static constexpr uint8_t FixedX = 1;
    static constexpr uint8_t FixedY = 2;
    static constexpr uint8_t LockSides = 4;    // SmoothX2 follows SmoothX1
    static constexpr uint8_t Proportional = 8; // the smaller side sets the smoothing area
    static constexpr uint8_t Selected = 16;
    static constexpr uint8_t Locked = 64;

    // Property bits of a point type: which curvatures it uses, and whether the editor
    // puts the curvature handle on the curve at the middle of the segment.
    static constexpr uint8_t UsesCurvatureX = 1;
    static constexpr uint8_t UsesCurvatureY = 2;
    static constexpr uint8_t HandleOnCurve = 4;

    struct PointTypeInfo
    {
        const char* description; // help text of the editor's type list
        uint8_t properties;
    };
    // Indexed by PointType; the names are YEnvelopePointTypeNames.
    static const PointTypeInfo PointTypes[PointTypeCount];
    // The help texts of the smoothing modes; the names are YEnvelopeSmoothingTypeNames.
    static const char* const SmoothingModeDescriptions[2];

    // The property bits of a type; 0 for a value outside the table.
    static uint8_t PointTypeProperties(int32_t type) noexcept;

    struct Point
    {
        double X = 0;
        double Y = 0;
        uint8_t Flags = LockSides | Proportional;
        double CurvatureX = 0; // -1 to 1, used by types with UsesCurvatureX
        double CurvatureY = 0; // -1 to 1
        double SmoothX1 = 0;   // 0 to 1: fraction of the way to the left smoothing bound
        double SmoothX2 = 0;   // the same on the right; SmoothX1 stands in under LockSides
        int32_t Type = Mode2;
        int32_t SmoothingType = SmoothingMode1;

        Point() = default;
        Point(double x, double y) : X(x), Y(y) {}

        // Every curvature the type uses is below 1e-20 in magnitude.
        bool HasNoCurvature() const noexcept;

        // The short text the envelope graph shows for the curvature: a percentage for the
        // shaping types, the repetition count for the periodic ones, empty otherwise.
        // Fills result and returns it.
        YString& CurvatureText(YString& result) const;

        // Reads or writes the attributes of one "Point" element.
        void Serialize(const YXMLArchive& archive);

        bool operator==(const Point&) const = default;
    };

    using PointList = YList<Point, 2>;

    PointList Points;
    double MinX = 0;
    double MaxX = 1;
    double MinY = 0;
    double MaxY = 1;
    uint8_t DrawingMode = 0;
    uint8_t SnapToGridX = 0;
    uint8_t SnapToGridY = 0;
    int32_t OverrideUnitsX = 0;
    int32_t OverrideUnitsY = 0;
    uint8_t SerializeRanges = 0; // the settings also hold MinX, MinY, MaxX, MaxY

    YEnvelope() = default;
    YEnvelope(const YEnvelope&) = delete;
    YEnvelope& operator=(const YEnvelope&) = delete;

    // Clamps the points into the ranges, separates free points that meet by 1e-10 (removing
    // those that cannot be placed) and sorts them when the clamping found them out of order.
    void Validate();
    // Orders the points by x; at equal x a point fixed in both axes goes first, and other
    // equal points keep their order. Loaded lists can be long: the sort is O(n log n).
    void SortPoints();
    // Rescales the y of every point but the first so that the points' y span [MinY, MaxY].
    void NormalizeY();
    // Appends (MinX, yStart) and (MaxX, yEnd), with FixedX added to the new points' flags;
    // nothing is sorted or validated.
    void AddEndPoints(double yStart, double yEnd);
    // Whether every point lies at the level (within 1e-50); true without points.
    bool IsConstant(double level) const noexcept;

    // Makes this envelope a deep copy of the other: points, ranges, switches and unit counts.
    void Assign(const YEnvelope& other);
    // The curve's value at x, from a computer compiled for this call (points in order).
    double GetValueAt(double x) const;
    // The x interval over which the smoothing of point index acts: halfway to each
    // neighbour, mirrored at the ends; under Proportional the smaller half on both sides.
    // A single plain point leaves left and right as the caller passed them.
    void GetSmoothingRange(int32_t index, double& left, double& right) const noexcept;
    int32_t CountSelected() const noexcept;
    void SelectAll() noexcept;
    void DeselectAll() noexcept;
    // Removes, from the last point to the first, every selected point that is fixed in
    // neither axis.
    void DeleteSelected();

    // Draws the curve over the whole drawer inside a margin of one pixel, in the drawer's
    // colour 1: one value per column from MinX, MinY at the bottom and MaxY at the top. A
    // drawer of 2 pixels or less, or empty or non-finite ranges, draw nothing. Lives with
    // the GUI's drawing (gui/drawing/), which alone can call it.
    void DrawCurve(YDrawer& drawer, YColorOp op) const;

    // Reads (and validates) or writes the envelope element.
    void Serialize(const YXMLArchive& archive);
    // Reads the sub elements of that name into the list (emptying it first when clear is
    // set) or appends the list as sub elements of that name.
    static void SerializePoints(const YXMLArchive& archive, PointList& points,
                                const YString& elementName, bool clear);
};

// The names of YEnvelope::PointType and YEnvelope::SmoothingMode in stored envelopes; an
// empty text, or one that is no name, gives 0.
extern const YNameTable YEnvelopePointTypeNames;
extern const YNameTable YEnvelopeSmoothingTypeNames;
int32_t YParseEnvelopePointType(const YString& text);
int32_t YParseEnvelopeSmoothingType(const YString& text);
