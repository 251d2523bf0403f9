/*
 * Builds an effect adapter around a small configurable effect and gives tests short ways to point
 * multiparameter targets at its parameters. Set-up installs a hook that fills the effect's
 * records, initialises the adapter, then looks up each parameter's host index by name. Tests pass
 * those indices to the drive helpers, which fill in a target's index, identifier and range.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "tests/foundation/TestStrings.h"
#include "tests/plugin/AdapterTestEffect.h"
#include "tests/services/TestFolder.h"

// An effect adapter over a test effect with three plain parameters (A, B, C, all 0 to 1, and
// a "Mix" of 0 to 100); initialising makes the multiparameters' and controllers' host parameters.
class MultiParameterAdapter : public TestHome
{
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // The hook has to be in place before Initialize: the effect factory runs it on a new
        // effect and publishes the records straight afterwards.
        AdapterTestEffect::configure = [](AdapterTestEffect& effect)
        {
            effect.records.push_back(MakeFloatRecord("A", 0, 1, 0));
            effect.records.push_back(MakeFloatRecord("B", 0, 1, 0));
            effect.records.push_back(MakeFloatRecord("C", 0, 1, 0));
            effect.records.push_back(MakeFloatRecord("Mix", 0, 100, 0));
        };
        adapter.Initialize("Test", "Maker", &AdapterTestEffectInterface, nullptr);
        effect = AdapterTestEffect::lastCreated;
        ASSERT_NE(effect, nullptr);
        a = Index("A");
        b = Index("B");
        c = Index("C");
        mix = Index("Mix");
        ASSERT_GE(a, 0);
        ASSERT_GE(mix, 0);
    }
    void TearDown() override { AdapterTestEffect::configure = nullptr; }

    int32_t Index(const std::string& name)
    {
        // Linear search in which the first matching name wins; without a match the result is -1,
        // which the set-up assertions catch for A and Mix.
        for (int32_t i = 0; i < adapter.GetParameterCount(); ++i)
        {
            if (Ascii(adapter.GetParameterName(i)) == name)
                return i;
        }
        return -1;
    }

    // Makes the multiparameter's first target drive the parameter, enabled.
    YAudioEffectPluginMultiParameterParameter& Drive(YAudioEffectPluginMultiParameter& m,
                                                     int32_t position, int32_t parameter)
    {
        // Fills any gap with default targets: position 2 on an empty list inserts three, and only
        // the last is configured below.
        while (m.targets.Count() <= position)
            m.InsertTarget(m.targets.Count(), new YAudioEffectPluginMultiParameterParameter());
        YAudioEffectPluginMultiParameterParameter& t = *m.targets[position];
        t.parameterIndex = parameter;
        t.parameterName = adapter.GetParameterID(parameter);
        t.Enabled = true;
        return t;
    }

    // The same over the interval from low to high of the parameter's range.
    YAudioEffectPluginMultiParameterParameter&
    DriveInterval(YAudioEffectPluginMultiParameter& m, int32_t parameter, double low, double high)
    {
        // Always position 0, so a second call on the same multiparameter redirects its first
        // target instead of adding one.
        YAudioEffectPluginMultiParameterParameter& t = Drive(m, 0, parameter);
        t.RangeMode = YRangeModeInterval;
        SetValue(t.valueRecord, low);
        SetValue(t.maxValueRecord, high);
        return t;
    }

    static void SetValue(YPluginParameterRecord& record, double value)
    {
        // Both fields get the same number, with no clamping to the record's range.
        record.floating.value = value;
        record.floating.interpolationValue = value;
    }

    YAudioEffectPluginToAudioPluginAdapter adapter;
    AdapterTestEffect* effect = nullptr;
    int32_t a = -1;
    int32_t b = -1;
    int32_t c = -1;
    int32_t mix = -1;
};
