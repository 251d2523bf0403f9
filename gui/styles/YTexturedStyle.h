#pragma once

#include "gui/styles/YBaseStyle.h"

// The style the program makes: the base style's definition plus a textured
// look per control type, chosen among the style files ("*.yrf") of its style
// folder by the user's settings.
class YTexturedStyle : public YBaseStyle
{
public:
    YTexturedStyle();
    ~YTexturedStyle() override;

    void GetDescription(YStyleDescription& description) override;
    // The style's own folder when set, else "YTexturedStyles" in the user's
    // data folder when that exists, else in the shared data folder.
    YString GetStyleFolder() override;
    // Loads the style file the settings' "Style" names from the style folder,
    // falling back to "Default" and then to the first style file there (a
    // name that is no plain file name counts as missing), then applies the
    // base settings. Throws "No styles are available. Please reinstall the
    // software." when the folder holds no style file: the style keeps what
    // it had. The definition takes effect with the next LoadDefinition.
    void LoadSettings(YXMLItem& settings) override;
    // The base settings and "Style", the name of the style file loaded.
    void StoreSettings(YXMLItem& settings) override;

    const YString& GetCurrentStyleName() const noexcept { return m_currentStyleName; }
    const YString& GetDefaultStyleName() const noexcept { return m_defaultStyleName; }

private:
    YString m_currentStyleName;
    YString m_defaultStyleName;
};
