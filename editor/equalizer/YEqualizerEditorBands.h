#pragma once

#include <cstdint>
#include <memory>

#include "equalizer/YEqualizerBandAutomation.h"
#include "equalizer/YEqualizerBase.h"
#include "foundation/YList.h"

class YControl;
class YEqualizerGraphs;
class YEqualizerBandWindow;

// The open equalizer editor as the controls that show a band see it: the model, the band
// automation through which a control's change reaches the host, the filters and the curve,
// and per band the controls a refresh brings up to date. The editor's contents own it and
// clear it before their controls go; none of the pointers is owned here but the band
// window's (ownedBandWindow).
struct YEqualizerEditorBands
{
    static constexpr int32_t BandCount = 8;

    YEqualizerBase* model = nullptr;
    YEqualizerBandAutomation* automation = nullptr;
    YEqualizerGraphs* graphs = nullptr;

    // Every control of band b's row in the band list (the header excluded).
    YList<YControl*> controls[BandCount];
    // The band's on/off button, type button and Q control in the band list.
    YControl* panelControl[BandCount] = {};
    YControl* typeButton[BandCount] = {};
    YControl* qControl[BandCount] = {};
    // The controls that show the band's gain.
    YList<YControl*> gainControls[BandCount];

    // The one open band window, or null; closing it only forgets it here.
    YEqualizerBandWindow* bandWindow = nullptr;

    // The band window last opened, shown or closed; it goes when the next one opens and with
    // this state (declared last, so that it goes first).
    struct BandWindowDeleter
    {
        void operator()(YEqualizerBandWindow* window) const noexcept;
    };
    std::unique_ptr<YEqualizerBandWindow, BandWindowDeleter> ownedBandWindow;
};
