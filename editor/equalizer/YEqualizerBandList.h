#pragma once

#include <cstdint>

#include "editor/equalizer/YEqualizerEditorBands.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventTarget.h"

class YControl;
class YLayoutGrid;

// The table of the 8 bands in the editor's "Bands" panel: per band an on/off button showing
// the band's coloured point, a type button showing its filter type, and sliders for the
// frequency, Q, gain and harmonics depth, bound to the band's fields. Every control of a row
// carries the band under property key 0 and, where it edits one, the band parameter under
// key 2; each change reaches the host as that one parameter's automation, then the filters
// and the curve. The list is owned by the panel and goes with it.
class YEqualizerBandList : public YEventTarget
{
public:
    static constexpr int32_t Columns = 6;
    // The property keys of a row's controls.
    static constexpr uint32_t BandKey = 0;
    static constexpr uint32_t ParameterKey = 2;
    // The opacity of an off band's point.
    static constexpr uint8_t OffOpacity = 60;

    // Builds the list into the panel, which owns it from then on; the bands' references to
    // the row controls are filled in.
    static YEqualizerBandList* CreateBandList(YControl* panel, YEqualizerEditorBands& bands);

    // The band a control of a row stands for (its property key 0); -1 for another sender.
    static int32_t BandOfSender(YObject* sender);
    // Gives every band's type button the image of the band's type.
    void UpdateAllBandTypeControls();

    // A row's control changed its band: its parameter goes to the host (all the band's when
    // it names none), the filters are rebuilt and the curve repainted.
    void OnControlChanged(const YOnNotifyParams& change);
    // An on/off button switched: the type buttons follow.
    void OnEnableChanged(const YOnNotifyParams& change);
    // Opens the window of the sender's band; a sender without a band opens nothing.
    void OpenBandWindowForSender(const YOnClickParams& click);

private:
    YEqualizerBandList(YControl* panel, YEqualizerEditorBands& bands);
    void AddHeader();
    void AddRow(int32_t band);

    YControl* m_panel;
    YLayoutGrid* m_grid = nullptr;
    YEqualizerEditorBands& m_bands;
};
