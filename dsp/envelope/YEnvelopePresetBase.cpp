/*
 * Stores an envelope as a preset: the four range values first, then the envelope itself, through
 * one archive on the same element.
 */
#include "dsp/envelope/YEnvelopePresetBase.h"

#include "dsp/envelope/YEnvelope.h"
#include "foundation/YSynchronizer.h"
#include "services/YXMLArchive.h"
#include "services/YXMLItem.h"

bool YEnvelopePresetBase::SavePreset(YXMLItem& element)
{
    // Held until the return, so that the ranges and the points written belong to one state.
    YSynchronizerLocker locker(GetSynchronizer());
    YEnvelope& envelope = *GetEnvelope();
    YXMLArchive archive{1, &element};
    // The preset previews scale their drawing by these, whatever the envelope stores.
    archive.WriteDouble("minx", envelope.MinX);
    archive.WriteDouble("maxx", envelope.MaxX);
    archive.WriteDouble("miny", envelope.MinY);
    archive.WriteDouble("maxy", envelope.MaxY);
    envelope.Serialize(archive);
    return true;
}
