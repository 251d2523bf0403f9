#pragma once

#include <cstdint>

#include "editor/equalizer/YEqualizerBandClipboard.h"
#include "editor/equalizer/YEqualizerEditorBands.h"
#include "equalizer/YEqualizerBase.h"
#include "foundation/YList.h"
#include "foundation/YStringList.h"
#include "gui/controls/YWindow.h"

class YBitmap;
class YButton;
class YCheckBox;
class YValue;

// The image of a band type (0 to 8) that the type buttons show, loaded once per process
// from the built-in "Eq" images; null for another type or an image that failed to load.
YBitmap* YEqualizerBandTypeImage(int32_t type);
// Gives the band list's type button of the band the image of the band's type.
void YUpdateBandTypeControls(YEqualizerEditorBands& bands, int32_t band);
// What a change of a band control (its attachments: key 0 the band, key 2 the band
// parameter, when it has one) leads to: the band's automation (all 7 parameters without key
// 2), the filters and the curve, then every band control.
void YOnBandValueChanged(YEqualizerEditorBands& bands, const YControl* sender);
// A change of a band that the host does not automate: the filters, the curve and the band
// controls, no automation.
void YOnBandOptionChanged(YEqualizerEditorBands& bands);
// Brings every control that shows a band up to date: the companion's per-band refresh
// (which includes the open band window's value controls), or without a companion the open
// band window itself.
void YRefreshBandControls(YEqualizerEditorBands& bands);

// The small window with every setting of one band: its type (a column of type buttons),
// frequency, Q, gain, order, the harmonics, copy and paste of the band, and OK. Its
// controls work on the model's band itself, and each change goes through the handlers
// above (automation for the parameter changed, the filters, the curve, the other band
// controls). The editor's band state owns the window (see YOpenBandWindow); closing it only
// forgets it there.
class YEqualizerBandWindow : public YWindow
{
public:
    static constexpr int32_t TypeCount = FilterType::Notch + 1;
    static constexpr int32_t OrderCount = YEqualizerBase::MaxOrder + 1;

    // Builds the window of band index (0 to 7) of the editor's model; the caller shows it.
    YEqualizerBandWindow(YEqualizerEditorBands& bands, int32_t index);
    ~YEqualizerBandWindow() override;

    // The type buttons' captions (the type's image, name and slope at the band's order), the
    // current type's button drawn without background, and the order, gain and Q controls
    // enabled as the band's type uses them.
    void UpdateTypeButtons();
    // Repaints the value controls with the band's values as they stand now.
    void RefreshValueControls();

    // A type button's click: the band takes its type, the host hears of it.
    void OnTypeButton(const YOnClickParams& click);
    // A type button's double-click closes the window (result 1).
    void OnTypeDoubleClick(const YOnClickParams& click);
    // The type captions show the new slope.
    void OnOrderChanged(const YOnNotifyParams& change);
    // After a paste: the model, the filters and the controls follow, without automation.
    void OnBandSettingsChanged(const YOnNotifyParams& change);
    // The band's gain is negated (a result within 1e-50 of 0 becomes 0), without
    // automation.
    void InvertBandGain(const YCaptionButtonClickParams& click);

    // The capabilities of the band types (0 to 8): which of gain, order and Q they use.
    static bool TypeHasGain(int32_t type) noexcept;
    static bool TypeHasOrder(int32_t type) noexcept;
    static bool TypeHasQ(int32_t type) noexcept;

    int32_t GetBandIndex() const noexcept { return m_index; }
    YEqualizerBase::BandPoint& GetBand() const noexcept { return *m_band; }
    YButton* GetTypeButton(int32_t type) const noexcept
    {
        return type >= 0 && type < TypeCount ? m_typeButtons[type] : nullptr;
    }
    YControl* GetOrderControl() const noexcept { return m_orderControl; }
    YControl* GetGainControl() const noexcept { return m_gainControl; }
    YControl* GetQControl() const noexcept { return m_qControl; }
    YCheckBox* GetHarmonicBox(int32_t harmonic) const noexcept
    {
        return harmonic >= 0 && harmonic < YEqualizerBase::HarmonicCount ? m_harmonics[harmonic]
                                                                         : nullptr;
    }
    // The styled text of the type's button caption.
    const YString& GetTypeCaption(int32_t type) const noexcept { return m_typeCaptions[type]; }
    const YList<YControl*>& GetValueControls() const noexcept { return m_valueControls; }
    const YStringList& GetOrderTexts() const noexcept { return m_orderTexts; }
    YEqualizerBandClipboard& GetClipboard() noexcept { return m_clipboard; }
    YButton* GetOkButton() const noexcept { return m_ok; }

private:
    void OnValueChanged(const YOnNotifyParams& change);
    void OnOptionChanged(const YCaptionButtonClickParams& click);
    void OnHarmonicChanged(const YOnNotifyParams& change);
    void OnClosed(const YOnNotifyParams& change);
    void BuildTypeButtons();
    // A value control of the band in the panel (parameter -1: none for the host).
    YControl* AddValue(YControl* panel, int32_t kind, const char* caption, const char* name,
                       YValue* value, int32_t parameter, const char* help);
    void BuildGeneralPanel(int32_t kind);
    void BuildHarmonicsPanel(int32_t kind);
    // Every band's type image in the band list, the filters, the curve and the band
    // controls: what follows a change that sends no automation.
    void FollowWithoutAutomation();

    YEqualizerEditorBands& m_bands;
    YEqualizerBase::BandPoint* m_band;
    int32_t m_index;
    YButton* m_ok = nullptr;
    YButton* m_typeButtons[TypeCount] = {};
    YList<YControl*> m_valueControls;
    YControl* m_orderControl = nullptr;
    YControl* m_gainControl = nullptr;
    YControl* m_qControl = nullptr;
    YCheckBox* m_harmonics[YEqualizerBase::HarmonicCount] = {};
    YStringList m_orderTexts;
    YString m_typeCaptions[TypeCount];
    // The type and the slope multiplier the type buttons show.
    int32_t m_shownType = -1;
    int32_t m_shownOrder = -1;
    YEqualizerBandClipboard m_clipboard;
};

// Opens the window of band index (0 to 7; another index opens nothing and answers null):
// the window the editor's band state owns goes first, the new one becomes both its owned
// and its current window, and closing it forgets it as the current one. The editor's window
// owns it either way, so that it hides with the editor: shown over the curve as a modeless
// dialog, else as a window brought to the front.
YEqualizerBandWindow* YOpenBandWindow(YEqualizerEditorBands& bands, int32_t index,
                                      bool showOverCurve);
// Deletes the band window the editor's band state owns (the editor's contents do so before
// they go).
void YDeleteBandWindow(YEqualizerEditorBands& bands);
