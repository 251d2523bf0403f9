#pragma once

class YEnvelope;
class YSynchronizer;
class YXMLItem;

// The preset side of an object that edits an envelope: it names the envelope and the lock
// that guards it, and stores the envelope as a preset element.
class YEnvelopePresetBase
{
public:
    virtual ~YEnvelopePresetBase() = default;

    virtual YEnvelope* GetEnvelope() = 0;
    // Null when the envelope has no lock.
    virtual YSynchronizer* GetSynchronizer() = 0;
    // Tells the object's listeners that the envelope changed (after a preset was loaded into
    // it); nothing here.
    virtual void NotifyChanged() {}

    // Under the lock (waiting without limit), sets "minx", "maxx", "miny" and "maxy" to the
    // envelope's ranges, then writes the envelope into the same element. Throws "Could not
    // acquire mutex." without writing anything when the lock is not taken.
    bool SavePreset(YXMLItem& element);
};
