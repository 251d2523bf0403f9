#pragma once

#include "values/YValueNumber.h"

// A number value that shows its number as a quantity with a unit and reads typed
// text back through the matching reader of YValueText.h: Format makes the text
// of a number, Parse reads a quantity from text (false for unreadable text,
// which leaves the value unchanged). Base is one of the number values.
template <typename Base, YString (*Format)(double), bool (*Parse)(const YString&, double&)>
class YValueUnitT : public Base
{
public:
    using Base::Base;

    YString FormatDisplayText() override { return Format(this->GetValue()); }
    YContent GetDisplayContentAt(double position) override
    {
        return YContent::FromText(Format(this->NumberAt(position)), YValue::DisplayTextFlags);
    }
    bool ParseDisplayText(const YString& text) override
    {
        double quantity;
        return Parse(text, quantity) && this->SetParsed(quantity);
    }
};
