#pragma once

#include <cstdint>

#include "foundation/YContent.h"
#include "foundation/YString.h"
#include "services/YStorable.h"

namespace YCharFilter
{
class Interface;
}

// The typed value between a variable of the program and the user: it shows the
// variable as text and contents, reads typed text, keeps the variable in its
// valid set, steps it and maps it to a position between 0 and 1. The concrete
// classes supply the conversions; the operations with bodies here are shared
// by all of them.
class YValue : public YStorable
{
public:
    // The display text; the number values store a plain number instead.
    YString GetText() override;
    // Reads the text as typed text (SetFromDisplayText).
    void SetText(const YString& text) override;
    // As YStorable, then Validate.
    void Restore(YXMLItem& item) override;
    // Reads the value's definition from an element of a control description;
    // here the attribute "id", which becomes the key.
    virtual void LoadDefinition(YXMLItem& definition);
    // The filter an edit applies while the user types the value; here every
    // character.
    virtual const YCharFilter::Interface* GetCharFilter();
    // The display-text function's answer when one is set, else FormatDisplayText.
    virtual YString GetDisplayText();
    virtual YString FormatDisplayText() = 0;
    // A new content holding the display text, laid out on one line.
    virtual YContent GetDisplayContent();
    // The content the value would show at a position; the value does not change.
    virtual YContent GetDisplayContentAt(double position) = 0;
    // Reads typed text through the display-text function when one is set (the
    // answer is then true), else through ParseDisplayText; Validate follows.
    virtual bool SetFromDisplayText(const YString& text);
    // True when the value changed; unreadable text leaves the value as it was.
    virtual bool ParseDisplayText(const YString& text) = 0;
    // Brings the value into its valid set.
    virtual void Validate() = 0;
    virtual bool StepScaled(int32_t steps, int32_t acceleration) = 0;
    virtual bool Step(int32_t steps) = 0;
    virtual double Get01() = 0;
    virtual bool Set01(double position) = 0;
    // The number of discrete positions; 0 for a continuous value.
    virtual int32_t GetStepCount() = 0;
    // The content at step index / (count - 1); position 0 with fewer than 2 steps.
    virtual YContent GetStepContent(int32_t index);
    virtual void* Reserved() { return nullptr; }
    // Set01 of step index / (count - 1); position 0 with fewer than 2 steps.
    virtual bool SetStep(int32_t index);

    // Text flags of display contents: centred vertically, on one line.
    static constexpr uint8_t DisplayTextFlags = 24;

protected:
    // The shared Step of values that move their normalised position: by 0.001 of
    // it per step, limited to [0, 1], through Get01 and Set01.
    bool StepNormalised(int32_t steps);

private:
    double StepPosition(int32_t index);
};
