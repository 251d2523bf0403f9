#pragma once

#include "foundation/YOwningPointer.h"
#include "values/YValue.h"

// Puts a value behind a curved normalised position: the wrapper's position p is
// the wrapped position q to the power 1/2, so the first half of a knob's travel
// covers the first quarter of the wrapped range. Every other operation goes to
// the wrapped value.
class YValueScaleSqr : public YValue
{
public:
    // With owned set the wrapper deletes the wrapped value.
    YValueScaleSqr(YValue* wrapped, bool owned);
    ~YValueScaleSqr() override;

    YString GetText() override;
    void SetText(const YString& text) override;
    bool SetDefault() override;
    bool Store(YXMLItem& item) override;
    void Restore(YXMLItem& item) override;
    void LoadDefinition(YXMLItem& definition) override;
    const YCharFilter::Interface* GetCharFilter() override;
    YString GetDisplayText() override;
    YString FormatDisplayText() override;
    YContent GetDisplayContentAt(double position) override;
    bool SetFromDisplayText(const YString& text) override;
    bool ParseDisplayText(const YString& text) override;
    void Validate() override;
    bool StepScaled(int32_t steps, int32_t acceleration) override;
    // Moves the wrapper's own position by 0.001 per step.
    bool Step(int32_t steps) override;
    double Get01() override;
    bool Set01(double position) override;
    int32_t GetStepCount() override;
    YContent GetStepContent(int32_t index) override;
    bool SetStep(int32_t index) override;

    YValue* GetWrapped() const noexcept { return m_wrapped.Get(); }

protected:
    // The wrapped position of a wrapper position p in [0, 1], and back.
    virtual double ToWrapped(double p) const { return p * p; }
    virtual double FromWrapped(double q) const;

private:
    YOwningPointer<YValue> m_wrapped;
};

// The same with the power 1/4: the first half of the travel covers the first
// sixteenth of the range.
template <int power> class YValueScalePower : public YValueScaleSqr
{
    static_assert(power == 4, "only the fourth power is provided");

public:
    using YValueScaleSqr::YValueScaleSqr;

protected:
    double ToWrapped(double p) const override { return p * p * p * p; }
    double FromWrapped(double q) const override;
};

extern template class YValueScalePower<4>;
