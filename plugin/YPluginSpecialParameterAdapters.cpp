/*
 * Lets a host automate the model objects behind parameter groups by showing their fields as
 * indexed parameters from 0 to 1. YCreateSpecialParameterAdapters goes by a group's kind, builds
 * the fitting adapters, points them at the group's model and hands them to the plug-in. From then
 * on a get call reads a model field and normalises it, while a set call converts back and writes
 * inside Modify, which holds the effect's lock when there is one and then reports the change. The
 * value-name calls format text, and the parse calls turn typed text into normalised values.
 */
#include "plugin/YPluginSpecialParameterAdapters.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "dsp/envelope/YADSR.h"
#include "dsp/envelope/YEnvelope.h"
#include "dsp/generator/YSignalGenerator.h"
#include "dsp/generator/YSignalGeneratorShapes.h"
#include "foundation/YProcessRandomStates.h"
#include "foundation/YStringConversion.h"
#include "foundation/YSynchronizer.h"
#include "plugin/YPlugin.h"
#include "plugin/YPluginEditorHook.h"
#include "plugin/YPluginParameterGroup.h"
#include "values/YValueText.h"

namespace
{

double Number(const YString& text)
{
    return YStringConversion::ToDouble(text);
}

// Builds names such as "Point 3 curvature" from three parts; the spaces between them come from the
// callers' literals.
YString Numbered(const char* first, int32_t number, const char* last = "")
{
    YString text = YString::FromAnsi(first);
    text.Append(YString::FromInteger(number));
    text.Append(YString::FromAnsi(last));
    return text;
}

// A field from -1 to 1 behind a normalised value.
struct Signed
{
    // -1 maps to 0, 0 to 0.5 and 1 to 1. Set is the inverse, so -0.5 goes to 0.25 and back.
    static double Get(double x) { return (x + 1) / 2; }
    static double Set(double v) { return 2 * v - 1; }
    static YString Text(double x) { return YFormatPercents(x); }
    static YString TextFrom01(double v) { return YFormatPercents(2 * v - 1); }
    // The text is a percentage of the field, not of the normalised value: "50" gives (0.5 + 1) / 2
    // = 0.75.
    static double Parse(const YString& text) { return (Number(text) * 0.01 + 1) / 2; }
};

// A field from 0 to 1 that is its own normalised value.
struct Unit
{
    static double Get(double x) { return x; }
    static double Set(double v) { return v; }
    static YString Text(double x) { return YFormatPercents(x); }
    static YString TextFrom01(double v) { return YFormatPercents(v); }
    static double Parse(const YString& text) { return Number(text) * 0.01; }
};

} // namespace

// ---------------------------------------------------------------------------------------
// The common part

YString ParameterSpecialMainBase::GetParameterGroupPath(int32_t)
{
    // Adapters of one group share groupPath and name; a suffix such as "Transformations" adds a
    // further level and an empty one adds none.
    YString path = YString::JoinWithDash(groupPath, name);
    return suffix.IsEmpty() ? path : YString::JoinWithDash(path, suffix);
}

void ParameterSpecialMainBase::UpdateEditor()
{
    // The slot is the address of the effect's field and is read at call time, so a control made or
    // replaced after the adapter was built is the one updated.
    if (editorSlot != nullptr)
        YUpdateModelControls(*editorSlot);
}

// Runs a change under the effect's lock and, with notify set, reports it. The lock stays held
// during NotifyChanged too, because the locker lives to the end of the method. Without an effect,
// or with an effect that has no lock, the change runs unlocked.
template <class Change> void ParameterSpecialMainBase::Modify(Change change, bool notify)
{
    std::optional<YSynchronizerLocker> held;
    if (effect != nullptr && effect->lock != nullptr)
        held.emplace(*effect->lock);
    // The change comes before the notice, so that whoever reacts to the notice reads the new
    // model.
    change();
    if (notify)
        NotifyChanged();
}

void ParameterSpecialMainBase::NotifyChanged()
{
    // The adapter's own index is not passed on: the effect gets -1 whichever parameter was
    // changed.
    if (effect != nullptr)
        effect->ParameterChanged(-1);
    // A refresh is asked for only while the effect's slot holds a control. The slot's address is
    // tested first, since the second test reads through it.
    if (editorSlot != nullptr && *editorSlot != nullptr && plugin != nullptr)
        plugin->NeedUpdateEditor(this);
}

// ---------------------------------------------------------------------------------------
// ADSR

namespace
{

// Boundaries in the index order: 0 to 4 are times, 5 and 6 plain values from 0 to 1, 7 to 9 signed
// shapes and 10 the reserved slot. The name table and the model's ValueAt are used with the same
// index, so a change of order has to be made in all of them.
constexpr int32_t ADSRTimes = 5;
constexpr int32_t ADSRShapes = 7;
constexpr int32_t ADSRReserved = 10;

// The fourth power gives short times most of the travel: 0.1 gives 1 ms, 0.5 gives 10 * 0.0625 =
// 0.625 s and 1 gives 10 s.
double TimeFrom01(double v)
{
    return 10 * v * v * v * v;
}

// Inverse of TimeFrom01: 0.625 s gives 0.0625, whose fourth root is 0.5. The max keeps negative
// times from pow, which answers no number for a negative base with a fractional exponent.
double TimeTo01(double seconds)
{
    return std::pow(std::max(seconds, 0.0) / 10, 0.25);
}

} // namespace

YString ParameterADSR::GetParameterName(int32_t index)
{
    static const char* const names[] = {"Delay",       "Attack",        "Hold",      "Decay",
                                        "Release",     "Sustain",       "Smoothing", "Attack shape",
                                        "Decay shape", "Release shape", "Reserved"};
    return index >= 0 && index < 11 ? YString::FromAnsi(names[index]) : YString();
}

double ParameterADSR::GetParameter(int32_t index)
{
    // The reserved value lives in the adapter, so it is answered before the model is tested and
    // reads back without one.
    if (index == ADSRReserved)
        return reserved;
    if (model == nullptr || index < 0 || index > ADSRReserved)
        return 0.0;
    const double x = model->ValueAt(index);
    if (index < ADSRTimes)
        return TimeTo01(x);
    return index < ADSRShapes ? x : Signed::Get(x);
}

void ParameterADSR::SetParameter(int32_t index, double v, bool)
{
    if (index == ADSRReserved)
    {
        // Kept in the adapter; nobody is told.
        Modify([&] { reserved = v; }, false);
        return;
    }
    if (model == nullptr || index < 0 || index > ADSRReserved)
        return;
    Modify(
        [&]
        {
            // The reference makes the assignment below write the model's own field; index 1 with v
            // 0.5 stores 0.625 s. Update follows while the lock is still held, so that it works
            // from the new value.
            double& x = model->ValueAt(index);
            x = index < ADSRTimes ? TimeFrom01(v) : index < ADSRShapes ? v : Signed::Set(v);
            model->Update();
        });
}

YString ParameterADSR::GetParameterValueName(int32_t index)
{
    if (index == ADSRReserved)
        return YString::FromDouble(reserved, 6);
    if (model == nullptr || index < 0 || index > ADSRReserved)
        return YString();
    const double x = model->ValueAt(index);
    // Shapes are formatted from the raw field: -0.5 is passed on as it is, not as its normalised
    // 0.25.
    return index < ADSRTimes ? YFormatTime(x) : YFormatPercents(x);
}

// Describes a value that need not be the stored one. The text depends on index and v alone, so no
// model is needed.
YString ParameterADSR::GetParameterValueNameFrom01(int32_t index, double v)
{
    if (index < 0 || index > ADSRReserved)
        return YString();
    if (index == ADSRReserved)
        return YString::FromDouble(v, 6);
    if (index < ADSRTimes)
        return YFormatTime(TimeFrom01(v));
    return index < ADSRShapes ? YFormatPercents(v) : YFormatPercents(Signed::Set(v));
}

double ParameterADSR::ParseParameterValueName(int32_t index, const YString& text)
{
    const double n = Number(text);
    // "625" gives 0.625 s and so 0.5.
    if (index >= 0 && index < ADSRTimes)
        return TimeTo01(n * 0.001); // milliseconds
    // The shapes read a plain number from -1 to 1: "0.5" gives 0.75.
    if (index >= ADSRShapes && index < ADSRReserved)
        return (n + 1) / 2;
    return n;
}

// The amount has no effect here: each call draws fresh values around nothing that was set before.
// The delay gets no draw.
void ParameterADSR::Randomize(double)
{
    if (model == nullptr)
        return;
    Modify(
        [&]
        {
            auto r = [] { return YProcessRandomStates::NextUnit(); };
            // Squaring a unit draw favours small values. A draw of 0.5 becomes 0.25, which means
            // an attack of 25 ms but a release of 2.5 s.
            auto square = [&]
            {
                const double x = r();
                return x * x;
            };
            // The order of these statements decides which draw each field gets; adding or moving
            // one changes the results of the later ones for the same random state.
            model->Attack = square() * 0.1;
            model->Hold = square() * 0.01;
            model->Decay = square() * 0.1;
            model->Release = square() * 10;
            model->Sustain = r();
            model->Smoothing = square();
            for (double* shape : {&model->AttackShape, &model->DecayShape, &model->ReleaseShape})
            {
                const double magnitude = square();
                // The sign takes a step of the random sequence of its own, after the one for the
                // magnitude, and comes from bit 16 of the state.
                const bool negative = ((YProcessRandomStates::NextState() >> 16) & 1) != 0;
                *shape = negative ? -magnitude : magnitude;
            }
            model->Update();
        });
}

// ---------------------------------------------------------------------------------------
// Envelope

namespace
{

// Finds the point behind a parameter index; four indices belong to each point, so index 9 means
// point 2. The limit is the present number of points rather than parameterCount, so an index can
// have a name and still no point. Null covers that case, a missing envelope and a negative index,
// and callers have to test for it.
YEnvelope::Point* PointOf(YEnvelope* envelope, int32_t index)
{
    if (envelope == nullptr || index < 0)
        return nullptr;
    const int32_t p = index / 4;
    return p < envelope->Points.Count() ? envelope->Points[p] : nullptr;
}

// An empty range answers 0 instead of dividing by zero. With low -1 and high 3, an x of 1 gives
// 0.5.
double Normalised(double x, double low, double high)
{
    return high - low != 0 ? (x - low) / (high - low) : 0.0;
}

} // namespace

YString ParameterEnvelope::GetParameterName(int32_t index)
{
    static const char* const names[] = {" X", " Y", " curvature", " smoothness"};
    if (index < 0 || index >= parameterCount)
        return YString();
    // Index 9 gives "Point 3 Y": 9 / 4 + 1 is 3, and the remainder 1 picks " Y".
    return Numbered("Point ", index / 4 + 1, names[index % 4]);
}

double ParameterEnvelope::GetParameter(int32_t index)
{
    const YEnvelope::Point* point = PointOf(model, index);
    if (point == nullptr)
        return 0.0;
    switch (index % 4)
    {
    case 0:
        return Normalised(point->X, model->MinX, model->MaxX);
    case 1:
        return Normalised(point->Y, model->MinY, model->MaxY);
    case 2:
        return Signed::Get(point->CurvatureY);
    default:
        // SetParameter stores one smoothness in both SmoothX1 and SmoothX2; the first is the one
        // read back.
        return point->SmoothX1;
    }
}

void ParameterEnvelope::SetParameter(int32_t index, double v, bool)
{
    // The point is looked up inside the change, so the pointer written through was found under the
    // lock. The returns leave only the lambda: Modify still notifies when the point exists, even
    // if its flags kept it unchanged.
    Modify(
        [&]
        {
            YEnvelope::Point* point = PointOf(model, index);
            if (point == nullptr || (point->Flags & YEnvelope::Locked) != 0)
                return;
            switch (index % 4)
            {
            case 0:
            {
                if ((point->Flags & YEnvelope::FixedX) != 0)
                    return;
                // Strictly between the neighbours.
                const int32_t p = index / 4;
                // v spans the whole X range and the result is then pushed between the neighbours.
                // With a range of 0 to 1 and neighbours at 0.2 and 0.6, v 0.5 gives 0.5 while v
                // 0.9 ends 1e-10 below 0.6.
                double x = model->MinX + (model->MaxX - model->MinX) * v;
                // The first point has no left neighbour and skips this. The negated comparison
                // also catches an x that is no number, which then lands just right of the
                // neighbour.
                if (p > 0 && !(x > model->Points[p - 1]->X + 1e-10))
                    x = model->Points[p - 1]->X + 1e-10;
                // Tested second, so the right neighbour wins where the two stand too close to
                // leave both gaps.
                if (p + 1 < model->Points.Count() && !(x < model->Points[p + 1]->X - 1e-10))
                    x = model->Points[p + 1]->X - 1e-10;
                point->X = x;
                // Of the four fields, X is the one whose change is followed by Validate; the
                // others are stored without it.
                model->Validate();
                return;
            }
            case 1:
                if ((point->Flags & YEnvelope::FixedY) == 0)
                    point->Y = model->MinY + (model->MaxY - model->MinY) * v;
                return;
            case 2:
                point->CurvatureY = Signed::Set(v);
                return;
            default:
                point->SmoothX1 = v;
                point->SmoothX2 = v;
                return;
            }
        },
        PointOf(model, index) != nullptr);
}

YString ParameterEnvelope::GetParameterValueName(int32_t index)
{
    const YEnvelope::Point* point = PointOf(model, index);
    if (point == nullptr)
        return YString();
    // X and Y are shown as their share of the envelope's range, which GetParameter works out,
    // while curvature shows its signed field.
    return index % 4 == 2 ? YFormatPercents(point->CurvatureY)
                          : YFormatPercents(GetParameter(index));
}

YString ParameterEnvelope::GetParameterValueNameFrom01(int32_t index, double v)
{
    return index % 4 == 2 ? Signed::TextFrom01(v) : Unit::TextFrom01(v);
}

double ParameterEnvelope::ParseParameterValueName(int32_t index, const YString& text)
{
    // Curvature text runs from -100 to 100: "50" gives 0.25 + 0.5 = 0.75, the same result as
    // Signed::Parse.
    return index % 4 == 2 ? Number(text) * 0.005 + 0.5 : Unit::Parse(text);
}

// Redraws the display behind displaySlot in place of the base's update of the model's controls.
// The group builder fills that slot for envelope groups.
void ParameterEnvelope::UpdateEditor()
{
    if (displaySlot != nullptr)
        YInvalidateDisplay(*displaySlot);
}

// ---------------------------------------------------------------------------------------
// Signal generator: shape and depths

namespace
{

// A change of the generator: it learns of it through its change flags.
void MarkChanged(YSignalGenerator& generator, bool generatorSettings)
{
    // Callers run this inside Modify after storing the new value, so the flags are written under
    // the same lock as the value they announce.
    generator.Changed = 1;
    generator.GeneratorSettingsChanged = generatorSettings ? 1 : 0;
}

// Normalised 0 to 1 covers shapes 0 to 15, so v 0.2 means shape 3. Reading, writing, texts,
// parsing and Randomize have to scale by the same span.
constexpr double ShapeSpan = 15.0;

} // namespace

YString ParameterSignalGenerator::GetParameterName(int32_t index)
{
    static const char* const names[] = {"Shape", "Custom morph", "Step sequencer", "Smoothness"};
    return index >= 0 && index < 4 ? YString::FromAnsi(names[index]) : YString();
}

double ParameterSignalGenerator::GetParameter(int32_t index)
{
    if (model == nullptr)
        return 0.0;
    switch (index)
    {
    case 0:
        return model->Shape / ShapeSpan;
    case 1:
        return model->EnvelopeDepth;
    case 2:
        return model->StepDepth;
    case 3:
        return model->Smoothness;
    default:
        return 0.0;
    }
}

void ParameterSignalGenerator::SetParameter(int32_t index, double v, bool)
{
    if (model == nullptr || index < 0 || index > 3)
        return;
    Modify(
        [&]
        {
            // The order has to match the name table and the cases of GetParameter, since one index
            // serves all three.
            double* fields[] = {&model->Shape, &model->EnvelopeDepth, &model->StepDepth,
                                &model->Smoothness};
            *fields[index] = index == 0 ? ShapeSpan * v : v;
            MarkChanged(*model, false);
        });
}

YString ParameterSignalGenerator::GetParameterValueName(int32_t index)
{
    if (model == nullptr || index < 0 || index > 3)
        return YString();
    return index == 0 ? YFormatSignalGeneratorShape(model->Shape)
                      : YFormatPercents(GetParameter(index));
}

YString ParameterSignalGenerator::GetParameterValueNameFrom01(int32_t index, double v)
{
    if (index < 0 || index > 3)
        return YString();
    return index == 0 ? YFormatSignalGeneratorShape(ShapeSpan * v) : YFormatPercents(v);
}

double ParameterSignalGenerator::ParseParameterValueName(int32_t index, const YString& text)
{
    // The shape is typed as its number, so "3" gives 0.2, while the other parameters are typed as
    // percentages.
    return index == 0 ? Number(text) / ShapeSpan : Unit::Parse(text);
}

// Scatters the shape and the two depths; smoothness gets no draw. Amount 1 lets the shape reach
// its whole range. Amount 0 leaves a shape within its range and the step depth in place, but the
// envelope depth is still drawn afresh.
void ParameterSignalGenerator::Randomize(double amount)
{
    if (model == nullptr)
        return;
    Modify(
        [&]
        {
            auto r = [] { return YProcessRandomStates::NextUnit(); };
            const double d = 2 * amount;
            // The shape moves by at most the amount to either side. With amount 0.25 and shape 6,
            // which is position 0.4, a draw of 0.9 adds 0.4 * 0.5 = 0.2 and gives shape 9.
            const double p = std::clamp((r() - 0.5) * d + model->Shape / ShapeSpan, 0.0, 1.0);
            model->Shape = ShapeSpan * p;
            r(); // one draw passes unused
            model->EnvelopeDepth = r();
            // From amount 1 on the step depth is drawn afresh, and the power of 20 keeps it mostly
            // near zero: even a draw of 0.9 gives about 0.12. Below that it drifts from its
            // present value by at most a quarter of the amount.
            model->StepDepth =
                d >= 2 ? std::pow(r(), 20.0) : model->StepDepth + (r() - 0.5) * d * 0.25;
            model->Update();
        });
}

// ---------------------------------------------------------------------------------------
// Step values and step types

YString ParameterSignalGeneratorStepSequencer::GetParameterName(int32_t index)
{
    // Shown numbers start at 1, so index 0 is "Value 1".
    return index >= 0 && index < parameterCount ? Numbered("Value ", index + 1) : YString();
}

double ParameterSignalGeneratorStepSequencer::GetParameter(int32_t index)
{
    if (model == nullptr || index < 0 || index >= parameterCount)
        return 0.0;
    return Signed::Get(model->StepValues[index]);
}

void ParameterSignalGeneratorStepSequencer::SetParameter(int32_t index, double v, bool)
{
    if (model == nullptr || index < 0 || index >= parameterCount)
        return;
    Modify(
        [&]
        {
            // The step keeps the signed value: v 0.75 stores 0.5.
            model->StepValues[index] = static_cast<float>(Signed::Set(v));
            MarkChanged(*model, false);
        });
}

YString ParameterSignalGeneratorStepSequencer::GetParameterValueName(int32_t index)
{
    if (model == nullptr || index < 0 || index >= parameterCount)
        return YString();
    return Signed::Text(model->StepValues[index]);
}

YString ParameterSignalGeneratorStepSequencer::GetParameterValueNameFrom01(int32_t, double v)
{
    return Signed::TextFrom01(v);
}

double ParameterSignalGeneratorStepSequencer::ParseParameterValueName(int32_t, const YString& text)
{
    return Signed::Parse(text);
}

void ParameterSignalGeneratorStepSequencer::Randomize(double)
{
    // Draws nothing and tells nobody. The empty change still takes the effect's lock, if there is
    // one, so the call waits for whoever holds it.
    Modify([] {}, false);
}

// TypeName limits a type by TypeCount and then asks for the shape name at that index, so the two
// counts have to stay equal.
static_assert(ParameterSignalGeneratorStepSequencerTypes::TypeCount ==
              YSignalGeneratorShapes::StepShapeCount);

namespace
{

int32_t TypeFrom01(double v)
{
    // Scaling by TypeCount undoes the division in GetParameter, and the added half rounds to the
    // nearest type. If there were 8 types, v 0.375 would give floor(3.5) = 3.
    const double t = std::floor(ParameterSignalGeneratorStepSequencerTypes::TypeCount * v + 0.5);
    // A v of 1 yields TypeCount itself, one past the last type, and is brought back to it. The
    // clamp has to precede the cast, as converting a double beyond the integer's range is
    // undefined.
    return static_cast<int32_t>(
        std::clamp(t, 0.0, ParameterSignalGeneratorStepSequencerTypes::TypeCount - 1.0));
}

YString TypeName(int32_t type)
{
    // A type outside the table gets the name of the nearest end instead of an index past it.
    const int32_t t =
        std::clamp(type, 0, ParameterSignalGeneratorStepSequencerTypes::TypeCount - 1);
    return YString::FromAnsi(YSignalGeneratorShapes::StepShapeName(t));
}

} // namespace

YString ParameterSignalGeneratorStepSequencerTypes::GetParameterName(int32_t index)
{
    return index >= 0 && index < parameterCount ? Numbered("Shape ", index + 1) : YString();
}

double ParameterSignalGeneratorStepSequencerTypes::GetParameter(int32_t index)
{
    if (model == nullptr || index < 0 || index >= parameterCount)
        return 0.0;
    // The cast forces a floating division; an integer one would answer 0 for every type below
    // TypeCount. The last type reads as slightly less than 1.
    return model->StepTypes[index] / static_cast<double>(TypeCount);
}

void ParameterSignalGeneratorStepSequencerTypes::SetParameter(int32_t index, double v, bool)
{
    if (model == nullptr || index < 0 || index >= parameterCount)
        return;
    Modify(
        [&]
        {
            // The narrow type holds the index as long as TypeCount stays at 128 or less.
            model->StepTypes[index] = static_cast<int8_t>(TypeFrom01(v));
            MarkChanged(*model, false);
        });
}

YString ParameterSignalGeneratorStepSequencerTypes::GetParameterValueName(int32_t index)
{
    if (model == nullptr || index < 0 || index >= parameterCount)
        return YString();
    return TypeName(model->StepTypes[index]);
}

YString ParameterSignalGeneratorStepSequencerTypes::GetParameterValueNameFrom01(int32_t, double v)
{
    return TypeName(TypeFrom01(v));
}

double ParameterSignalGeneratorStepSequencerTypes::ParseParameterValueName(int32_t,
                                                                           const YString& text)
{
    // Takes the type's number, counted from 0, and not its name: "3" gives 3 / TypeCount, which
    // TypeFrom01 turns back into 3 when there is such a type.
    const double n = static_cast<double>(YStringConversion::StringToInteger(text, 10));
    return std::clamp(n / TypeCount, 0.0, 1.0);
}

void ParameterSignalGeneratorStepSequencerTypes::Randomize(double)
{
    Modify([] {}, false);
}

// ---------------------------------------------------------------------------------------
// Transformations

namespace
{

// One table serves reading, writing and the value text, so they cannot disagree about the order;
// the name table has to follow it. Outside 0 to 3 the answer is null, which callers take as no
// parameter.
double* TransformationField(YSignalGenerator& generator, int32_t index)
{
    double* fields[] = {&generator.Phase, &generator.Skew, &generator.FullSkew, &generator.Halve};
    return index >= 0 && index < 4 ? fields[index] : nullptr;
}

} // namespace

YString ParameterSignalGeneratorTransformations::GetParameterName(int32_t index)
{
    static const char* const names[] = {"Phase", "Skew", "Full skew", "Halve"};
    return index >= 0 && index < 4 ? YString::FromAnsi(names[index]) : YString();
}

double ParameterSignalGeneratorTransformations::GetParameter(int32_t index)
{
    const double* field = model != nullptr ? TransformationField(*model, index) : nullptr;
    return field != nullptr ? Signed::Get(*field) : 0.0;
}

void ParameterSignalGeneratorTransformations::SetParameter(int32_t index, double v, bool)
{
    // The address may be taken before the lock, because the field is a member of the generator
    // itself and stays where it is.
    double* field = model != nullptr ? TransformationField(*model, index) : nullptr;
    if (field == nullptr)
        return;
    Modify(
        [&]
        {
            *field = Signed::Set(v);
            MarkChanged(*model, false);
        });
}

YString ParameterSignalGeneratorTransformations::GetParameterValueName(int32_t index)
{
    const double* field = model != nullptr ? TransformationField(*model, index) : nullptr;
    return field != nullptr ? Signed::Text(*field) : YString();
}

YString ParameterSignalGeneratorTransformations::GetParameterValueNameFrom01(int32_t, double v)
{
    return Signed::TextFrom01(v);
}

double ParameterSignalGeneratorTransformations::ParseParameterValueName(int32_t,
                                                                        const YString& text)
{
    return Signed::Parse(text);
}

void ParameterSignalGeneratorTransformations::Randomize(double)
{
    if (model == nullptr)
        return;
    // No field is drawn anew here; the call runs the model's Update under the lock and sends the
    // usual notice.
    Modify([&] { model->Update(); });
}

// ---------------------------------------------------------------------------------------
// Shape harmonics

YString ParameterSignalGeneratorShapeHarmonics::GetParameterName(int32_t index)
{
    if (index < 0 || index >= parameterCount)
        return YString();
    // Levels and phases alternate: index 4 is "Level 3" and index 5 is "Phase 3".
    return Numbered(index % 2 == 0 ? "Level " : "Phase ", index / 2 + 1);
}

double ParameterSignalGeneratorShapeHarmonics::GetParameter(int32_t index)
{
    if (model == nullptr || index < 0 || index >= parameterCount)
        return 0.0;
    const int32_t n = index / 2;
    // Even indices are levels from -1 to 1, odd ones phases from 0 to 1. SetParameter, the texts
    // and the parser have to split by parity in the same way.
    return index % 2 == 0 ? Signed::Get(model->Harmonic[n]) : model->HarmonicPhase[n];
}

void ParameterSignalGeneratorShapeHarmonics::SetParameter(int32_t index, double v, bool)
{
    if (model == nullptr || index < 0 || index >= parameterCount)
        return;
    Modify(
        [&]
        {
            const int32_t n = index / 2;
            if (index % 2 == 0)
                model->Harmonic[n] = static_cast<float>(Signed::Set(v));
            else
                model->HarmonicPhase[n] = static_cast<float>(v);
            MarkChanged(*model, false);
        });
}

YString ParameterSignalGeneratorShapeHarmonics::GetParameterValueName(int32_t index)
{
    if (model == nullptr || index < 0 || index >= parameterCount)
        return YString();
    const int32_t n = index / 2;
    return YFormatPercents(index % 2 == 0 ? model->Harmonic[n] : model->HarmonicPhase[n]);
}

YString ParameterSignalGeneratorShapeHarmonics::GetParameterValueNameFrom01(int32_t index, double v)
{
    return index % 2 == 0 ? Signed::TextFrom01(v) : Unit::TextFrom01(v);
}

double ParameterSignalGeneratorShapeHarmonics::ParseParameterValueName(int32_t index,
                                                                       const YString& text)
{
    // Levels and phases both read the plain number here, without percent scaling.
    return index % 2 == 0 ? (Number(text) + 1) / 2 : Number(text);
}

void ParameterSignalGeneratorShapeHarmonics::Randomize(double)
{
    Modify([] {}, false);
}

// ---------------------------------------------------------------------------------------
// Harmonics generator

namespace
{

struct HarmonicsSetting
{
    const char* name;
    bool isSigned;
};

// Rows follow the order of the fields in HarmonicsSettingField. The flag picks the Signed or the
// Unit mapping for reading, writing, texts and parsing, so a wrong one would shift the value in
// each of them.
const HarmonicsSetting HarmonicsSettings[ParameterSignalGeneratorHarmonics::SettingCount] = {
    {"Generator - Harmonicity", true},    {"Generator - Slope", true},
    {"Generator - Fullness", false},      {"Generator - Fundamental minimum", false},
    {"Generator - Sample ratio", false},  {"Post-processor - Sharpen", true},
    {"Post-processor - Noise", false},    {"Post-processor - Clean", false},
    {"Post-processor - Compress", false}, {"Post-processor - Harmonize", false},
};

// Has no range test of its own: callers rule out negative indices and those from SettingCount on.
double* HarmonicsSettingField(YSignalGenerator& g, int32_t index)
{
    double* fields[ParameterSignalGeneratorHarmonics::SettingCount] = {&g.Harmonicity,
                                                                       &g.Slope,
                                                                       &g.Fullness,
                                                                       &g.FundamentalMinimum,
                                                                       &g.SampleRatio,
                                                                       &g.PostProcess.Sharpen,
                                                                       &g.PostProcess.Noise,
                                                                       &g.PostProcess.Clean,
                                                                       &g.PostProcess.Compress,
                                                                       &g.PostProcess.Harmonize};
    return fields[index];
}

// The range test guards the table, since the text calls pass their index unchecked. Past the
// settings it answers false, which gives the harmonics' levels and phases the Unit mapping.
bool IsSignedHarmonicsParameter(int32_t index)
{
    return index >= 0 && index < ParameterSignalGeneratorHarmonics::SettingCount &&
           HarmonicsSettings[index].isSigned;
}

} // namespace

YString ParameterSignalGeneratorHarmonics::GetParameterName(int32_t index)
{
    if (index < 0 || index >= parameterCount)
        return YString();
    if (index < SettingCount)
        return YString::FromAnsi(HarmonicsSettings[index].name);
    // Behind the ten settings, levels and phases alternate: index 13 is 3 past them, so n is 1,
    // the remainder is odd and the name is "Harmonics - Phase 2".
    const int32_t n = (index - SettingCount) / 2;
    return Numbered((index - SettingCount) % 2 == 0 ? "Harmonics - Level " : "Harmonics - Phase ",
                    n + 1);
}

double ParameterSignalGeneratorHarmonics::GetParameter(int32_t index)
{
    if (model == nullptr || index < 0 || index >= parameterCount)
        return 0.0;
    if (index < SettingCount)
    {
        const double x = *HarmonicsSettingField(*model, index);
        return IsSignedHarmonicsParameter(index) ? Signed::Get(x) : x;
    }
    const int32_t n = (index - SettingCount) / 2;
    // Magnitudes count as 0 to 1 here, unlike the signed levels of the shape harmonics, so neither
    // list needs converting.
    return (index - SettingCount) % 2 == 0 ? model->Magnitudes[n] : model->Phases[n];
}

void ParameterSignalGeneratorHarmonics::SetParameter(int32_t index, double v, bool)
{
    if (model == nullptr || index < 0 || index >= parameterCount)
        return;
    Modify(
        [&]
        {
            if (index < SettingCount)
                *HarmonicsSettingField(*model, index) =
                    IsSignedHarmonicsParameter(index) ? Signed::Set(v) : v;
            else
            {
                const int32_t n = (index - SettingCount) / 2;
                float* values = (index - SettingCount) % 2 == 0 ? model->Magnitudes : model->Phases;
                values[n] = static_cast<float>(v);
            }
            // The flag for generator settings is raised for the settings in front; a level or
            // phase written directly passes false.
            MarkChanged(*model, index < SettingCount);
        });
}

YString ParameterSignalGeneratorHarmonics::GetParameterValueName(int32_t index)
{
    if (model == nullptr || index < 0 || index >= parameterCount)
        return YString();
    // The raw field is formatted, so a signed setting of -0.5 is not shown as its normalised 0.25.
    if (index < SettingCount)
        return YFormatPercents(*HarmonicsSettingField(*model, index));
    return YFormatPercents(GetParameter(index));
}

YString ParameterSignalGeneratorHarmonics::GetParameterValueNameFrom01(int32_t index, double v)
{
    return IsSignedHarmonicsParameter(index) ? Signed::TextFrom01(v) : Unit::TextFrom01(v);
}

double ParameterSignalGeneratorHarmonics::ParseParameterValueName(int32_t index,
                                                                  const YString& text)
{
    return IsSignedHarmonicsParameter(index) ? Signed::Parse(text) : Unit::Parse(text);
}

void ParameterSignalGeneratorHarmonics::Randomize(double amount)
{
    if (model == nullptr)
        return;
    Modify(
        [&]
        {
            // The model draws its own settings here. Update comes last, after both the new
            // settings and the analysis are in place.
            model->RandomizeGeneratorSettings(amount);
            model->AnalyzeSample();
            model->Update();
        });
}

// ---------------------------------------------------------------------------------------
// The group builder

int32_t YCreateSpecialParameterAdapters(YAudioPlugin& plugin, YPlugin& effect,
                                        YPluginParameterGroup& group, const YString& caption)
{
    // Without a model there is nothing to edit, so no adapter is built and the count is 0.
    if (group.object == nullptr)
        return 0;
    const YString path = YString::JoinWithDash(group.thirdText, group.secondText);
    int32_t added = 0;
    // Fills in what the adapters have in common and then gives the adapter away: release ends the
    // unique_ptr's ownership. The fields are set before AddAutomationAdapter, so the plug-in
    // receives a complete adapter.
    auto add =
        [&](std::unique_ptr<ParameterSpecialMainBase> adapter, uint32_t sortKey, const char* suffix)
    {
        adapter->plugin = &plugin;
        adapter->effect = &effect;
        adapter->editorSlot = group.editorSlot;
        adapter->name = group.name;
        adapter->groupPath = path;
        adapter->caption = caption;
        adapter->sortKey = sortKey;
        adapter->suffix = YString::FromAnsi(suffix);
        plugin.AddAutomationAdapter(adapter.release());
        ++added;
    };
    // Takes the cast's target from the adapter's own model pointer. The group's object is untyped,
    // so nothing checks this cast: the kind has to name the model's real type.
    auto over = [&](auto adapter)
    {
        using Model = std::remove_pointer_t<decltype(adapter->model)>;
        adapter->model = static_cast<Model*>(group.object);
        return adapter;
    };
    // The generator's further adapters come after the product's own parameters.
    const uint32_t later = std::max<uint32_t>(group.sortKey, 78);
    // A group sort key of 20 gives the generator's first adapter 20 and its further ones 78; a key
    // of 90 gives them all 90.
    switch (group.kind)
    {
    case YPluginParameterGroup::SignalGenerator:
    case YPluginParameterGroup::SignalGeneratorWithHarmonics:
        add(over(std::make_unique<ParameterSignalGenerator>()), group.sortKey, "");
        add(over(std::make_unique<ParameterSignalGeneratorStepSequencer>()), later,
            "Step sequencer");
        add(over(std::make_unique<ParameterSignalGeneratorStepSequencerTypes>()), later,
            "Step sequencer");
        add(over(std::make_unique<ParameterSignalGeneratorTransformations>()), later,
            "Transformations");
        add(over(std::make_unique<ParameterSignalGeneratorShapeHarmonics>()), later,
            "Shape harmonics");
        // Kind 1 thus gets six adapters where kind 0 gets five.
        if (group.kind == YPluginParameterGroup::SignalGeneratorWithHarmonics)
            add(over(std::make_unique<ParameterSignalGeneratorHarmonics>()), later, "");
        break;
    case YPluginParameterGroup::ADSR:
        add(over(std::make_unique<ParameterADSR>()), group.sortKey, "");
        break;
    case YPluginParameterGroup::Envelope:
    {
        // displaySlot is set before add, which takes the adapter over.
        auto adapter = over(std::make_unique<ParameterEnvelope>());
        adapter->displaySlot = group.displaySlot;
        add(std::move(adapter), group.sortKey, "");
        break;
    }
    // The kinds EnvelopeGraph and OwnAdapter end here, with no adapter added and a count of 0.
    default:
        break;
    }
    return added;
}
