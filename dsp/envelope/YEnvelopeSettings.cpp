// The settings form of envelopes: one routine per level reads and writes.

#include <cmath>

#include "dsp/envelope/YEnvelope.h"
#include "services/YXMLArchive.h"
#include "services/YXMLItem.h"

namespace
{

// Values past either end land on it, so -3 becomes -1, and curvatures within -1 to 1 pass
// unchanged.
double LimitCurvature(double c)
{
    return c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c);
}

// The type an element without "Type" stands for, chosen by its curvature.
int32_t DefaultType(double curvatureY)
{
    // The tolerance makes a curvature that is zero but for rounding count as zero. Reader and
    // writer both call this, so a type left out on saving comes back from the curvature alone.
    return std::fabs(curvatureY) < 1e-50 ? YEnvelope::Mode2 : YEnvelope::Mode3;
}

} // namespace

// Reading order matters: CurvatureY must be set before Type, whose default depends on it, and
// Flags before SmoothX2, which may be a copy.
void YEnvelope::Point::Serialize(const YXMLArchive& archive)
{
    if (archive.IsReading())
    {
        X = archive.ReadDouble("x", 0);
        Y = archive.ReadDouble("y", 0);
        CurvatureY = LimitCurvature(archive.ReadDouble("c", 0));
        CurvatureX = LimitCurvature(archive.ReadDouble("cx", 0));
        // GetCachedAttribute takes no name and relies on the HasAttribute call just before it, so
        // no other lookup may come between the two.
        Type = archive.Item->HasAttribute("Type")
                   ? YParseEnvelopePointType(archive.Item->GetCachedAttribute())
                   : DefaultType(CurvatureY);
        if (archive.Item->HasAttribute("Flags"))
            Flags = archive.ReadByte("Flags", 0);
        else // the older form, from before the side lock and proportional smoothing
            Flags = archive.ReadByte("fixed", 0) | LockSides | Proportional;
        SmoothingType = archive.Item->HasAttribute("SmoothingType")
                            ? YParseEnvelopeSmoothingType(archive.Item->GetCachedAttribute())
                            : SmoothingMode1;
        SmoothX1 = archive.ReadDouble("SmoothX1", 0);
        // Points in the older form got LockSides above, so they take this copy too and a stored
        // SmoothX2 is ignored.
        SmoothX2 = (Flags & LockSides) != 0 ? SmoothX1 : archive.ReadDouble("SmoothX2", 0);
        return;
    }

    // The last argument must equal the default the reader uses for the same name, or an omitted
    // value would come back changed.
    archive.WriteDoubleOrRemove("x", X, 0);
    archive.WriteDoubleOrRemove("y", Y, 0);
    archive.WriteDoubleOrRemove("c", CurvatureY, 0);
    archive.WriteDoubleOrRemove("cx", CurvatureX, 0);
    // With curvature 0.5, Mode3 is the default and is left out, while Mode2 is written.
    if (Type != DefaultType(CurvatureY))
        archive.Item->SetAttribute("Type", YEnvelopePointTypeNames.Text(Type));
    // Written even when 0, because a missing Flags makes the reader take the older form and switch
    // on LockSides and Proportional.
    archive.Item->SetIntAttribute("Flags", Flags);
    if (SmoothingType != SmoothingMode1)
        archive.Item->SetAttribute("SmoothingType",
                                   YEnvelopeSmoothingTypeNames.Text(SmoothingType));
    archive.WriteDoubleOrRemove("SmoothX1", SmoothX1, 0);
    // Saving changes the point here: locked sides bring SmoothX2 in line in memory, as the next
    // load would.
    if ((Flags & LockSides) != 0)
        SmoothX2 = SmoothX1;
    else
        archive.WriteDoubleOrRemove("SmoothX2", SmoothX2, 0);
}

// The clear argument counts only when reading; with false, the points read are appended to those
// already in the list.
void YEnvelope::SerializePoints(const YXMLArchive& archive, PointList& points,
                                const YString& elementName, bool clear)
{
    if (archive.IsReading())
    {
        if (clear)
            points.Clear();
        YXMLItem::Iterator items;
        items.Begin(archive.Item, elementName);
        while (YXMLItem* item = items.Next())
        {
            Point* point = new Point();
            points.Add(point);
            point->Serialize(YXMLArchive{archive.Direction, item});
        }
        return;
    }
    for (Point* point : points)
        point->Serialize(YXMLArchive{archive.Direction, archive.Item->AddSubItem(elementName)});
}

void YEnvelope::Serialize(const YXMLArchive& archive)
{
    if (archive.IsReading())
    {
        DrawingMode = archive.ReadByte("DrawingMode", 0);
        SnapToGridX = archive.ReadByte("SnapToGridX", 0);
        SnapToGridY = archive.ReadByte("SnapToGridY", 0);
        OverrideUnitsX = archive.ReadInt32("OverrideUnitsX", 0);
        OverrideUnitsY = archive.ReadInt32("OverrideUnitsY", 0);
        // SerializeRanges is not stored itself, so it must be set before loading; when it is 0 the
        // range fields keep their present values.
        if (SerializeRanges != 0)
        {
            MinX = archive.ReadDouble("MinX", 0);
            MinY = archive.ReadDouble("MinY", 0);
            MaxX = archive.ReadDouble("MaxX", 1);
            MaxY = archive.ReadDouble("MaxY", 1);
        }
        SerializePoints(archive, Points, "Point", true);
        // Validate comes last, once both the ranges and the points are in place.
        Validate();
        return;
    }

    archive.WriteIntegerOrRemove("DrawingMode", DrawingMode, 0);
    archive.WriteIntegerOrRemove("SnapToGridX", SnapToGridX, 0);
    archive.WriteIntegerOrRemove("SnapToGridY", SnapToGridY, 0);
    archive.WriteIntegerOrRemove("OverrideUnitsX", OverrideUnitsX, 0);
    archive.WriteIntegerOrRemove("OverrideUnitsY", OverrideUnitsY, 0);
    if (SerializeRanges != 0)
    {
        archive.WriteDoubleOrRemove("MinX", MinX, 0);
        archive.WriteDoubleOrRemove("MinY", MinY, 0);
        archive.WriteDoubleOrRemove("MaxX", MaxX, 1);
        archive.WriteDoubleOrRemove("MaxY", MaxY, 1);
    }
    SerializePoints(archive, Points, "Point", true);
}
