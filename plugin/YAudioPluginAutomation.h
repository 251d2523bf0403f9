#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/YString.h"
#include "foundation/YStringConversion.h"

// The parameter operations that the plug-in object and its automation adapters share, in
// one order, over the base each of them needs. The index is the host's parameter index for
// the plug-in object and the adapter-local index for an adapter; values are normalised to
// 0..1. The bodies here are the adapters' base behaviour.
template <class Base> class YAudioPluginAutomation : public Base
{
public:
    using Base::Base;

    virtual int32_t GetNumParameters() = 0;
    // Called after a group of values was set.
    virtual void UpdateProcessing() {}
    virtual void SetParameter(int32_t index, double value, bool dontNotify)
    {
        (void)index, (void)value, (void)dontNotify;
    }
    // Sets the value unless it equals the current one.
    virtual void SetParameterIfChanged(int32_t index, double value, bool dontNotify)
    {
        if (!(std::fabs(value - GetParameter(index)) < 1e-50))
            SetParameter(index, value, dontNotify);
    }
    virtual double GetParameter(int32_t index)
    {
        (void)index;
        return 0.0;
    }
    virtual YString GetParameterName(int32_t index)
    {
        (void)index;
        return YString();
    }
    virtual YString GetParameterID(int32_t index) { return GetParameterName(index); }
    virtual YString GetParameterGroupPath(int32_t index)
    {
        (void)index;
        return YString();
    }
    virtual YString GetParameterValueName(int32_t index)
    {
        (void)index;
        return YString();
    }
    virtual YString GetParameterValueNameFrom01(int32_t index, double value)
    {
        (void)index, (void)value;
        return YString();
    }
    virtual double ParseParameterValueName(int32_t index, const YString& text)
    {
        (void)index;
        return YStringConversion::ToDouble(text);
    }
    virtual YString GetParameterUnitsName(int32_t index)
    {
        (void)index;
        return YString();
    }
    // Whether the processing moves the parameter gradually across a block.
    virtual bool IsInterpolated(int32_t index)
    {
        (void)index;
        return false;
    }
    virtual void SetInterpolating(int32_t index, bool on) { (void)index, (void)on; }
    virtual int32_t GetParameterType(int32_t index)
    {
        (void)index;
        return 1;
    }
    virtual double GetParameterDefaultValue(int32_t index)
    {
        (void)index;
        return 0.5;
    }
};
