/*
 * Checks that multiparameters survive being written to settings items and read back, that typed
 * texts and positions convert into each other, and that reorder commands move contents between
 * slots. The storage tests fill a live object, write it, disturb it and read it again, so that
 * whatever the read misses shows up as a leftover. The last boolean of YStoreMultiParameters and
 * of Store picks the direction: false writes, true reads. The text tests enter through the
 * multiparameter, the host parameter or a record's callback and compare the resulting positions or
 * texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "plugin/YPluginStoreContext.h"
#include "services/YXMLItem.h"
#include "tests/plugin/MultiParameterTestAdapter.h"

namespace
{

using Target = YAudioEffectPluginMultiParameterParameter;
using MultiParameter = YAudioEffectPluginMultiParameter;
using MultiParameterStore = MultiParameterAdapter;

// The bank text of little-endian floats, built byte by byte.
std::string BankHex(std::initializer_list<float> values)
{
    std::string text;
    const char* digits = "0123456789ABCDEF";
    for (float value : values)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < 4; ++i)
        {
            // Shifting takes the lowest byte first, so the result does not depend on the byte
            // order of the machine. For 0.25f the bits are 0x3E800000, which gives the bytes 00 00
            // 80 3E and the text 0000803E.
            const uint32_t byte = (bits >> (8 * i)) & 0xFF;
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
    }
    return text;
}

TEST_F(MultiParameterStore, AWrittenStateReadsBackWhole)
{
    MultiParameter& m = adapter.multiParameters[1];
    m.Name = YString("Sweep");
    m.Group = YString("FX");
    m.Mode = YMultiParameterModeBanks;
    m.ValueMode = YMultiParameterValueModeByFirstParameter;
    m.BankCount = 3;
    SetValue(m.valueRecord, 0.7);
    SetValue(m.switchTimeRecord, 2.5);
    Target& first = Drive(m, 0, a);
    first.RangeMode = YRangeModeDownOnly;
    SetValue(first.rangeRecord, 0.25);
    first.bankValues[0] = 0.1f;
    first.bankValues[1] = 0.2f;
    first.bankValues[2] = 0.3f;
    first.Interpolate = false;
    Target& second = Drive(m, 1, b);
    second.Invert = true;
    second.UseFirstRange = true;
    second.ShapeEnabled = true;
    second.Shape.Points[1]->Y = 0.5;
    second.CompileShape();
    second.Enabled = false;

    YXMLItem settings("settings");
    YStoreMultiParameters(adapter, settings, false);
    YXMLItem* element = settings.FindSubItem("MultiParameters");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->FindSubItem("MultiParameter0"), nullptr) << "a lone disabled target";
    // Element names count the slots from 0, host parameter names from 1: slot 1 is MultiParameter1
    // here but MultiParameter 2 to the host.
    YXMLItem* written = element->FindSubItem("MultiParameter1");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(Ascii(written->GetAttribute("Mode", "")), "Banks");
    EXPECT_EQ(Ascii(written->GetAttribute("BankCount", "")), "3");
    ASSERT_EQ(written->GetSubItemCount(), 2);
    // Three banks are 12 bytes, 24 hex digits.
    EXPECT_EQ(Ascii(written->GetSubItem(0)->GetText()), BankHex({0.1f, 0.2f, 0.3f}));
    // The range mode is stored as a number in the attribute FullRange: 3 means down only here, and
    // the older state further down uses 4 for the interval.
    EXPECT_EQ(Ascii(written->GetSubItem(0)->GetAttribute("FullRange", "")), "3");

    // Reading after a reset proves the read sets every field.
    adapter.multiParameters[1].Reset();
    adapter.multiParameters[1].Name = YString("stale");
    // Slot 0 has no element in the settings, so the read has to reset it; a read that left absent
    // slots alone would keep this name.
    adapter.multiParameters[0].Name = YString("reset me");
    YStoreMultiParameters(adapter, settings, true);
    EXPECT_TRUE(adapter.multiParameters[0].Name.IsEmpty());
    const MultiParameter& r = adapter.multiParameters[1];
    EXPECT_EQ(Ascii(r.Name), "Sweep");
    EXPECT_EQ(Ascii(r.Group), "FX");
    EXPECT_EQ(r.Mode, YMultiParameterModeBanks);
    EXPECT_EQ(r.ValueMode, YMultiParameterValueModeByFirstParameter);
    EXPECT_EQ(r.BankCount, 3);
    EXPECT_DOUBLE_EQ(r.valueRecord.floating.value, 0.7);
    EXPECT_DOUBLE_EQ(r.switchTimeRecord.floating.value, 2.5);
    // The ramp is set from the position that was read: 0.7 puts it at the end 1.0, while the 0.3
    // of the older state further down puts it at 0.0. It is also at rest, so no switch goes on
    // moving after a load.
    EXPECT_EQ(r.rampPosition, 1.0) << "a stored position of 0.5 or more";
    EXPECT_FALSE(r.rampStarted);
    ASSERT_EQ(r.targets.Count(), 2);
    const Target& f = *r.targets[0];
    EXPECT_EQ(f.parameterIndex, a);
    EXPECT_EQ(f.RangeMode, YRangeModeDownOnly);
    EXPECT_DOUBLE_EQ(f.rangeRecord.floating.value, 0.25);
    EXPECT_FLOAT_EQ(f.bankValues[2], 0.3f);
    EXPECT_FALSE(f.Interpolate);
    const Target& s = *r.targets[1];
    EXPECT_EQ(s.parameterIndex, b);
    EXPECT_TRUE(s.Invert);
    EXPECT_TRUE(s.UseFirstRange);
    EXPECT_TRUE(s.ShapeEnabled);
    EXPECT_FALSE(s.Enabled);
    ASSERT_EQ(s.Shape.Points.Count(), 2);
    EXPECT_DOUBLE_EQ(s.Shape.Points[1]->Y, 0.5);
    // The field reserved112 holds the address of the owning multiparameter. Targets created by a
    // read must get it as well, since a text callback is handed just the texts and the record and
    // has to find the owner from there.
    EXPECT_EQ(reinterpret_cast<const MultiParameter*>(s.maxValueRecord.reserved112), &r);
}

// Target 1 is edited through its own records, the later ones through edit records of the
// multiparameter, which exist even when their target does not. Host edits have to be in the saved
// state without an apply, and after reading the host has to see what the targets hold.
TEST_F(MultiParameterStore, HostEditsOfLaterTargetsAreSavedAndShownAfterReading)
{
    auto hostIndex = [this](const char* id)
    {
        for (int32_t i = 0; i < adapter.GetParameterCount(); ++i)
        {
            if (Ascii(adapter.GetParameterID(i)) == id)
                return i;
        }
        return -1;
    };
    const int32_t secondValue = hostIndex("MultiParameter 3 - Parameter 2 Value");
    const int32_t thirdRange = hostIndex("MultiParameter 3 - Parameter 3 Range");
    const int32_t fourthValue = hostIndex("MultiParameter 3 - Parameter 4 Value");
    ASSERT_GE(secondValue, 0);
    ASSERT_GE(thirdRange, 0);
    ASSERT_GE(fourthValue, 0);
    MultiParameter& m = adapter.multiParameters[2];
    Drive(m, 0, a);
    Drive(m, 1, b);
    Drive(m, 2, c);
    // The host edits targets 2 and 3 and saves before any apply carried the edits over.
    adapter.SetParameter(secondValue, 0.3, false);
    adapter.SetParameter(thirdRange, 0.2, false);
    YXMLItem settings("settings");
    YStoreMultiParameters(adapter, settings, false);
    YXMLItem* written = settings.FindSubItem("MultiParameters")->FindSubItem("MultiParameter2");
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->GetSubItemCount(), 3);
    EXPECT_EQ(Ascii(written->GetSubItem(1)->GetAttribute("Value", "")), "0.3");
    EXPECT_EQ(Ascii(written->GetSubItem(2)->GetAttribute("Range", "")), "0.2");

    // Reading shows the targets' values in their edit records; target 4 does not exist.
    m.Reset();
    // editValues[0] belongs to target 2 and editValues[2] to target 4. Both get values that are
    // not in the settings, so a read that left the records alone would show the host 0.9 and 0.8
    // instead of 0.3 and the default 0.5.
    SetValue(m.editValues[0], 0.9);
    SetValue(m.editValues[2], 0.8);
    YStoreMultiParameters(adapter, settings, true);
    ASSERT_EQ(m.targets.Count(), 3);
    EXPECT_DOUBLE_EQ(m.targets[1]->valueRecord.floating.value, 0.3);
    EXPECT_NEAR(adapter.GetParameter(secondValue), 0.3, 1e-12);
    EXPECT_NEAR(adapter.GetParameter(thirdRange), 0.2, 1e-12);
    EXPECT_NEAR(adapter.GetParameter(fourthValue), 0.5, 1e-12) << "its default";
    // The records agree with their targets, so the next apply changes none of them.
    m.SyncEditRecords();
    EXPECT_DOUBLE_EQ(m.targets[1]->valueRecord.floating.value, 0.3);
    EXPECT_DOUBLE_EQ(m.targets[2]->rangeRecord.floating.value, 0.2);
}

// Goes through SaveState and LoadState of the whole adapter, so multiparameters, controllers and
// note controllers have to share one settings item without disturbing each other.
TEST_F(MultiParameterStore, TheSavedStateCarriesMultiParametersAndControllers)
{
    MultiParameter& m = adapter.multiParameters[3];
    m.Name = YString("Drive");
    Drive(m, 0, b).RangeMode = YRangeModeUpOnly;
    adapter.controllers[2].SetEnabled(true);
    adapter.controllers[2].Controller = 11;
    // Only the name is set here, while the check after loading asks for the index, so loading has
    // to look the parameter up by its name.
    adapter.controllers[2].parameterName = adapter.GetParameterID(c);
    adapter.noteControllers[1].SetEnabled(true);
    adapter.noteControllers[1].Note = 40;
    YXMLItem state("settings");
    ASSERT_TRUE(adapter.SaveState(state));

    m.Reset();
    adapter.controllers[2].SetEnabled(false);
    adapter.noteControllers[1].Note = 48;
    // Controller 5 was not enabled before the save, so loading must do more than restore what was
    // on: it also has to turn off what was switched on since.
    adapter.controllers[5].SetEnabled(true);
    ASSERT_TRUE(adapter.LoadState(state));
    EXPECT_EQ(Ascii(m.Name), "Drive");
    ASSERT_EQ(m.targets.Count(), 1);
    EXPECT_EQ(m.targets[0]->parameterIndex, b);
    EXPECT_EQ(m.targets[0]->RangeMode, YRangeModeUpOnly);
    EXPECT_TRUE(adapter.controllers[2].IsEnabled());
    EXPECT_EQ(adapter.controllers[2].Controller, 11);
    EXPECT_EQ(adapter.controllers[2].parameterIndex, c);
    EXPECT_FALSE(adapter.controllers[5].IsEnabled());
    EXPECT_EQ(adapter.noteControllers[1].Note, 40);
}

// In bank mode the data has to be exactly BankCount * 4 bytes, with the count taken after
// clamping. Data of another length resets the multiparameter that holds it, while its neighbours
// load as usual.
TEST_F(MultiParameterStore, BankDataOfTheWrongLengthResetsOnlyItsMultiParameter)
{
    const std::string three = BankHex({0.25f, 2.0f, -1.0f});
    struct Case
    {
        const char* what;
        const char* mode;
        const char* bankCount;
        std::string text;
        bool loads;
    };
    // Four banks need 16 bytes and two need 8, but the text holds 12. The extra A makes 25 digits,
    // and the unpaired one adds no byte. A count of 100 becomes 32, which asks for 128 bytes. In
    // normal mode the text is not read as banks, so zz does not stop the read and the bank values
    // keep 0.5.
    const Case cases[] = {
        {"three banks, values clamped", "Banks", "3", three, true},
        {"short bank data", "Banks", "4", three, false},
        {"long bank data", "Banks", "2", three, false},
        {"a last odd digit", "Banks", "3", three + "A", true},
        {"count clamped to 32, data of 3", "Banks", "100", three, false},
        {"normal mode ignores the text", "Normal", "3", "zz", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        YXMLItem settings("settings");
        YXMLItem* element = settings.AddSubItem("MultiParameters");
        YXMLItem* first = element->AddSubItem("MultiParameter0");
        first->SetAttribute("Name", "first");
        first->SetAttribute("Mode", YString::FromAnsi(c.mode));
        first->SetAttribute("BankCount", YString::FromAnsi(c.bankCount));
        YXMLItem* target = first->AddSubItem("Parameter");
        target->SetAttribute("ParameterName", adapter.GetParameterID(a));
        target->SetText(YString::FromAnsi(c.text.c_str()));
        // The next multiparameter always loads.
        YXMLItem* next = element->AddSubItem("MultiParameter1");
        next->SetAttribute("Name", "next");
        next->AddSubItem("Parameter")->SetAttribute("ParameterName", adapter.GetParameterID(b));
        adapter.multiParameters[0].Name = YString("before");

        YStoreMultiParameters(adapter, settings, true);
        const MultiParameter& m = adapter.multiParameters[0];
        if (!c.loads)
        {
            EXPECT_TRUE(m.Name.IsEmpty()) << "reset";
            EXPECT_EQ(m.targets.Count(), 1);
            EXPECT_FALSE(m.targets[0]->Enabled);
            EXPECT_EQ(m.BankCount, 4);
        }
        else
        {
            EXPECT_EQ(Ascii(m.Name), "first");
            EXPECT_EQ(m.targets[0]->parameterIndex, a);
            if (m.Mode == YMultiParameterModeBanks)
            {
                EXPECT_EQ(m.BankCount, 3);
                EXPECT_FLOAT_EQ(m.targets[0]->bankValues[0], 0.25f);
                EXPECT_FLOAT_EQ(m.targets[0]->bankValues[1], 1.0f);
                EXPECT_FLOAT_EQ(m.targets[0]->bankValues[2], 0.0f);
            }
            else
                EXPECT_FLOAT_EQ(m.targets[0]->bankValues[0], 0.5f);
        }
        EXPECT_EQ(Ascii(adapter.multiParameters[1].Name), "next");
        EXPECT_EQ(adapter.multiParameters[1].targets[0]->parameterIndex, b);
        EXPECT_TRUE(adapter.multiParameters[2].Name.IsEmpty());
    }
}

TEST_F(MultiParameterStore, BankCountsOutsideTheEditorsRangeAreClampedWhenOnlyTheCountIsOff)
{
    // With bank data of the clamped length the count is taken as 2 or 32.
    struct Case
    {
        const char* stored;
        int32_t banks;
    };
    for (const Case& c : {Case{"1", 2}, Case{"-7", 2}, Case{"33", 32}, Case{"1000", 32}})
    {
        SCOPED_TRACE(c.stored);
        YXMLItem element("MultiParameter");
        element.SetAttribute("Mode", "banks");
        element.SetAttribute("BankCount", YString::FromAnsi(c.stored));
        YXMLItem* target = element.AddSubItem("Parameter");
        // The buffer is sized for the clamped count, so for a stored 33 it holds 32 floats, or 128
        // bytes. Sized for 33 it would be 132 bytes, a wrong length that resets the
        // multiparameter.
        std::vector<float> values(static_cast<size_t>(c.banks), 0.75f);
        target->WriteHexBuffer(values.data(), c.banks * 4, false);
        MultiParameter& m = adapter.multiParameters[2];
        m.Store(element, true);
        EXPECT_EQ(m.Mode, YMultiParameterModeBanks) << "mode names ignore case";
        EXPECT_EQ(m.BankCount, c.banks);
        EXPECT_FLOAT_EQ(m.targets[0]->bankValues[c.banks - 1], 0.75f);
    }
}

// Covers the form without Parameter sub-elements, where the attributes of the single target sit on
// the multiparameter's own element. Reading it must give an ordinary target, and writing must then
// produce the form with sub-elements.
TEST_F(MultiParameterStore, AnOlderStateKeepsItsOneTargetOnTheElement)
{
    YXMLItem element("MultiParameter");
    element.SetAttribute("Value", "0.3");
    element.SetAttribute("Mode", "no such mode");
    element.SetAttribute("ParameterName", adapter.GetParameterID(c));
    element.SetAttribute("MaxValue", "1.5");
    element.SetAttribute("FullRange", "4");
    MultiParameter& m = adapter.multiParameters[3];
    m.Store(element, true);
    EXPECT_EQ(m.Mode, YMultiParameterModeNormal);
    EXPECT_DOUBLE_EQ(m.valueRecord.floating.value, 0.3);
    EXPECT_EQ(m.rampPosition, 0.0);
    ASSERT_EQ(m.targets.Count(), 1);
    const Target& t = *m.targets[0];
    EXPECT_EQ(t.parameterIndex, c);
    EXPECT_DOUBLE_EQ(t.valueRecord.floating.value, 0.3) << "the position doubles as the value";
    EXPECT_DOUBLE_EQ(t.maxValueRecord.floating.value, 1.0) << "clamped";
    EXPECT_EQ(t.RangeMode, YRangeModeInterval);
    EXPECT_TRUE(t.Enabled);

    // Written back, the target is a sub-element and the defaults are left out.
    YXMLItem written("MultiParameter");
    m.Store(written, false);
    ASSERT_EQ(written.GetSubItemCount(), 1);
    YXMLItem& p = *written.GetSubItem(0);
    EXPECT_EQ(Ascii(p.GetAttribute("FullRange", "")), "4");
    // The 1.5 that was read became 1.0 by clamping, and at 1.0 the attribute is left out.
    EXPECT_FALSE(p.HasAttribute("MaxValue"));
    EXPECT_FALSE(p.HasAttribute("ParameterEnabled"));
    EXPECT_FALSE(p.HasAttribute("Interpolate"));
    EXPECT_FALSE(written.HasAttribute("BankCount"));
    // Bank text belongs to bank mode, so a target in normal mode is written without it.
    EXPECT_TRUE(p.GetText().IsEmpty());
    EXPECT_NE(p.FindSubItem("Shape"), nullptr);
}

// SetValueFromText turns a text into a position. In percents mode the text is a percentage, or a
// bank number counted from 1 in bank mode. By the first parameter it is a value of that parameter,
// and the position that produces this value has to be found.
TEST_F(MultiParameterStore, TypedValuesGiveTheirPositions)
{
    MultiParameter& m = adapter.multiParameters[0];
    Target& first = DriveInterval(m, a, 0.2, 0.8);
    // The two equal banks in the middle make 0.6 reachable anywhere from bank 1 to bank 2; the
    // search has to answer with the first place, 1/3.
    const float banks[4] = {0.2f, 0.6f, 0.6f, 1.0f};
    std::copy(std::begin(banks), std::end(banks), first.bankValues);
    // The test effect shows A as its plain value: "0.4" parses to 0.4.
    struct Case
    {
        YMultiParameterMode mode;
        YMultiParameterValueMode valueMode;
        int32_t banks;
        const char* text;
        double expected;
    };
    // Bank 3 of 5 gives (3 - 1) / (5 - 1) = 0.5, and 9 is held at the last bank. The value 0.4 is
    // halfway between banks 0 and 1, which hold 0.2 and 0.6, so it lies half a step along the 3
    // steps. In normal mode 0.35 gives (0.35 - 0.2) / 0.6 = 0.25.
    const Case cases[] = {
        {YMultiParameterModeBanks, YMultiParameterValueModePercents, 5, "3", 0.5},
        {YMultiParameterModeBanks, YMultiParameterValueModePercents, 5, "not a number", 0.0},
        {YMultiParameterModeBanks, YMultiParameterValueModePercents, 5, "9", 1.0},
        {YMultiParameterModeNormal, YMultiParameterValueModePercents, 4, "50", 0.5},
        {YMultiParameterModeSwitch, YMultiParameterValueModePercents, 4, "x", 0.0},
        {YMultiParameterModeBanks, YMultiParameterValueModeByFirstParameter, 4, "0.4", 0.5 / 3},
        {YMultiParameterModeBanks, YMultiParameterValueModeByFirstParameter, 4, "0.6", 1.0 / 3},
        {YMultiParameterModeNormal, YMultiParameterValueModeByFirstParameter, 4, "0.5", 0.5},
        {YMultiParameterModeNormal, YMultiParameterValueModeByFirstParameter, 4, "0.35", 0.25},
        // Outside what the target reaches: nothing happens.
        {YMultiParameterModeNormal, YMultiParameterValueModeByFirstParameter, 4, "0.1", 0.123},
        {YMultiParameterModeBanks, YMultiParameterValueModeByFirstParameter, 4, "0.1", 0.123},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.valueMode << " " << c.text);
        m.Mode = c.mode;
        m.ValueMode = c.valueMode;
        m.BankCount = c.banks;
        // No accepted text here gives 0.123, so a refused text is visible: the position has to
        // stay where it was.
        SetValue(m.valueRecord, 0.123);
        m.SetValueFromText(YString::FromAnsi(c.text));
        EXPECT_NEAR(m.valueRecord.floating.value, c.expected, 1e-6); // banks are floats
    }
    // The typed position is applied.
    m.Mode = YMultiParameterModeNormal;
    m.ValueMode = YMultiParameterValueModePercents;
    m.SetValueFromText(YString("100"));
    EXPECT_NEAR(adapter.GetParameter(a), 0.8, 1e-9);
}

TEST_F(MultiParameterStore, ValueTextsByModeAndThroughTheRecords)
{
    MultiParameter& m = adapter.multiParameters[0];
    Target& first = DriveInterval(m, a, 0.2, 0.8);
    m.Mode = YMultiParameterModeBanks;
    m.BankCount = 3;
    SetValue(m.valueRecord, 0.75);
    // Banks are shown counting from 1, with the place between two of them as a fraction: 0.75 * (3
    // - 1) + 1 = 2.50. Position 0 is therefore 1.00.
    EXPECT_EQ(Ascii(m.GetValueText()), "2.50");
    EXPECT_EQ(Ascii(m.GetValueTextAt(0.0)), "1.00");
    m.Mode = YMultiParameterModeNormal;
    EXPECT_EQ(Ascii(m.GetValueTextAt(0.5)), Ascii(YFormatPercents(0.5)));
    m.ValueMode = YMultiParameterValueModeByFirstParameter;
    // The first target's own text of the value the position maps to.
    EXPECT_EQ(Ascii(m.GetValueTextAt(0.5)), Ascii(adapter.GetParameterValueNameFrom01(a, 0.5)));
    EXPECT_EQ(Ascii(m.GetValueTextAt(1.0)), Ascii(adapter.GetParameterValueNameFrom01(a, 0.8)));
    // A value mode outside the known ones has to give an empty text instead of falling into one of
    // the other branches.
    m.ValueMode = static_cast<YMultiParameterValueMode>(7);
    EXPECT_TRUE(m.GetValueText().IsEmpty());
    m.ValueMode = YMultiParameterValueModeByFirstParameter;

    // The host parameter's text goes through the Value record's callback.
    const int32_t host = Index("MultiParameter 1");
    EXPECT_EQ(Ascii(adapter.GetParameterValueNameFrom01(host, 0.5)),
              Ascii(adapter.GetParameterValueNameFrom01(a, 0.5)));
    // A target's Value record shows and parses in the first target's units.
    YString text;
    // The same callback serves both directions. Called with YString() it fills text from the
    // record; called with a typed text, as further down, it sets the record.
    first.valueRecord.textCallback(text, &first.valueRecord, YString());
    EXPECT_EQ(Ascii(text), Ascii(adapter.GetParameterValueNameFrom01(a, 0.2)));
    first.maxValueRecord.textCallback(text, &first.maxValueRecord, YString("0.65"));
    EXPECT_NEAR(first.maxValueRecord.floating.value, 0.65, 1e-9);
}

// A host reading a typed text back through the host parameter gets the position the text asks
// for; the multiparameter and its targets stay where they were. Typed into the Value record
// itself (as the editor's control does), the text still moves them.
TEST_F(MultiParameterStore, ParsingTheHostParametersTextMovesNothing)
{
    MultiParameter& m = adapter.multiParameters[0];
    DriveInterval(m, a, 0.2, 0.8);
    const int32_t host = Index("MultiParameter 1");
    struct Case
    {
        YMultiParameterValueMode valueMode;
        const char* text;
        double position; // answered; 0.3 where the text changes nothing
    };
    // A percent sign after the number is accepted, and 250 is held at 1.0. In the first
    // parameter's units 0.5 gives (0.5 - 0.2) / 0.6 = 0.5.
    const Case cases[] = {
        {YMultiParameterValueModePercents, "75", 0.75},
        {YMultiParameterValueModePercents, "250 %", 1.0},
        {YMultiParameterValueModeByFirstParameter, "0.5", 0.5},
        {YMultiParameterValueModeByFirstParameter, "0.1", 0.3}, // below what the target reaches
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        m.Mode = YMultiParameterModeNormal;
        m.ValueMode = c.valueMode;
        // The text 30 means position 0.3 in percents mode only. By the first parameter it would be
        // a value of that parameter, so the second call types the text of 0.2 + 0.6 * 0.3 = 0.38
        // to reach the same start.
        m.SetValueFromText(YString("30"));
        if (c.valueMode == YMultiParameterValueModeByFirstParameter)
            m.SetValueFromText(adapter.GetParameterValueNameFrom01(a, 0.2 + 0.6 * 0.3));
        ASSERT_NEAR(m.valueRecord.floating.value, 0.3, 1e-9);
        const double target = adapter.GetParameter(a);
        EXPECT_NEAR(adapter.ParseParameterValueName(host, YString::FromAnsi(c.text)), c.position,
                    1e-9);
        EXPECT_NEAR(m.valueRecord.floating.value, 0.3, 1e-9);
        EXPECT_EQ(adapter.GetParameter(a), target);
    }
    YString ignored;
    m.ValueMode = YMultiParameterValueModePercents;
    m.valueRecord.textCallback(ignored, &m.valueRecord, YString("100"));
    EXPECT_NEAR(m.valueRecord.floating.value, 1.0, 1e-9);
    EXPECT_NEAR(adapter.GetParameter(a), 0.8, 1e-9);
}

// Two multiparameters drive each other's host parameter, so asking one for its text by the first
// parameter leads back to itself. A guard has to break that circle.
TEST_F(MultiParameterStore, TextsOfMultiParametersThatShowEachOtherEndInPercents)
{
    MultiParameter& first = adapter.multiParameters[0];
    MultiParameter& second = adapter.multiParameters[1];
    Drive(first, 0, Index("MultiParameter 2"));
    Drive(second, 0, Index("MultiParameter 1"));
    first.ValueMode = YMultiParameterValueModeByFirstParameter;
    second.ValueMode = YMultiParameterValueModeByFirstParameter;
    for (MultiParameter* m : {&first, &second})
    {
        m->targets[0]->RangeMode = YRangeModeInterval;
        SetValue(m->targets[0]->valueRecord, 0.0);
        SetValue(m->targets[0]->maxValueRecord, 1.0);
    }
    // Each asks the other, which asks back: the loop ends in a percent text.
    const std::string text = Ascii(first.GetValueTextAt(0.25));
    EXPECT_NE(text.find('%'), std::string::npos) << text;
    // The guards must be released on the way out; one left set would make the next request look
    // like a loop.
    EXPECT_FALSE(first.textGuard);
    EXPECT_FALSE(second.textGuard);
    YString parsed;
    first.targets[0]->valueRecord.textCallback(parsed, &first.targets[0]->valueRecord, YString());
    EXPECT_NE(Ascii(parsed).find('%'), std::string::npos);
}

TEST_F(MultiParameterStore, ReorderMovesContentsAndAttachingNamesTheMultiParameter)
{
    struct Case
    {
        int32_t from;
        int32_t command;
        const char* order;
    };
    // Commands 20 to 23 name the destination slots 0 to 3. With 22, A leaves slot 0 and lands in
    // slot 2, so B and C each move one slot forward: BCAD. With 20, D goes from slot 3 to the
    // front and pushes the rest back.
    const Case cases[] = {
        {0, 22, "BCAD"}, {0, 23, "BCDA"}, {3, 20, "DABC"}, {1, 21, "ABCD"}, // its own place
        {1, 99, "ABCD"},                                                    // not a command
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.command);
        for (int32_t i = 0; i < 4; ++i)
        {
            MultiParameter& m = adapter.multiParameters[i];
            m.Reset();
            m.Name = YString::FromChar(static_cast<char16_t>(u'A' + i));
            // Parameter and position are tied to the letter, so the checks can tell whether they
            // moved along with the name. D drives the same parameter as A, since 3 % 3 is 0, but
            // the positions 0.1 to 0.4 still differ.
            Drive(m, 0, a + i % 3);
            SetValue(m.valueRecord, 0.1 * (i + 1));
        }
        adapter.multiParameters[c.from].OnCommand(c.command);
        std::string order;
        for (int32_t i = 0; i < 4; ++i)
        {
            const MultiParameter& m = adapter.multiParameters[i];
            order += Ascii(m.Name);
            // Recovers the slot the content came from: C gives 2, so parameter a + 2 and position
            // 0.3 are expected with it.
            const int32_t was = m.Name.CharAt(0) - u'A';
            EXPECT_EQ(m.targets[0]->parameterIndex, a + was % 3);
            EXPECT_NEAR(m.valueRecord.floating.value, 0.1 * (was + 1), 1e-12);
            EXPECT_EQ(m.index, static_cast<uint32_t>(i)) << "the objects stay in place";
        }
        EXPECT_EQ(order, c.order);
    }
}

} // namespace
