#pragma once

#include <cstdint>

#include "foundation/YContent.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventTarget.h"
#include "foundation/YString.h"

// A button a control adds to its caption bar (not a control itself: the style makes
// the button control that shows it). The control owns its caption buttons. The
// caption-bar controls complete the class with the bound on/off state.
class YCaptionButton : public YEventTarget
{
public:
    // Flag bits: shown, a toggle, and a gap before the button in the caption bar.
    static constexpr uint8_t Shown = 1;
    static constexpr uint8_t Toggle = 2;
    static constexpr uint8_t Gap = 16;

    YCaptionButton(const YString& name, const YContent& content, bool toggle)
        : m_name(name), m_content(content),
          m_flags(static_cast<uint8_t>(Shown | (toggle ? Toggle : 0)))
    {
    }

    const YString& GetName() const noexcept { return m_name; }
    const YContent& GetContent() const noexcept { return m_content; }
    // The help text of the button; a shared copy.
    YString GetDescription() const { return m_description; }
    void SetDescription(const YString& text) { m_description = text; }
    uint8_t GetFlags() const noexcept { return m_flags; }
    void SetFlags(uint8_t flags) noexcept { m_flags = flags; }

    YEvent<YOnItemParams<YCaptionButton*>> onClick;

private:
    YString m_name;
    YContent m_content;
    YString m_description;
    uint8_t m_flags;
};
