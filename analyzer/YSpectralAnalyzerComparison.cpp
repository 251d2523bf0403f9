// Comparison curves: a spectrum frozen through the clipboard, between instances too, and
// kept with the settings.

#include <bit>
#include <cmath>
#include <cstring>

#include "analyzer/YSpectralAnalyzerAdvancedT.h"
#include "foundation/YException.h"
#include "services/YClipboard.h"
#include "services/YXMLItem.h"

template <typename T, int32_t P>
void YSpectralAnalyzerAdvancedT<T, P>::StoreSpectrumData(float* values, bool saving,
                                                         YXMLItem& element)
{
    static_assert(std::endian::native == std::endian::little,
                  "the data is little-endian floats, copied as they lie in memory");
    constexpr int32_t Size = P * static_cast<int32_t>(sizeof(float));
    if (saving)
    {
        element.WriteHexBuffer(values, Size, false);
        return;
    }
    try
    {
        ReadSpectrumData(values, element);
    }
    catch (const YException&)
    {
        // Not hex text: read as no data, so a bad comparison fails no state load.
        std::fill(values, values + P, 0.0f);
    }
}

template <typename T, int32_t P>
void YSpectralAnalyzerAdvancedT<T, P>::ReadSpectrumData(float* values, const YXMLItem& element)
{
    constexpr int32_t Size = P * static_cast<int32_t>(sizeof(float));
    // One byte more than a spectrum tells a longer text from an exact one.
    uint8_t bytes[Size + 1];
    const int32_t decoded = element.ReadHexBuffer(bytes, Size + 1, false);
    if (decoded != Size)
    {
        std::fill(values, values + P, 0.0f);
        return;
    }
    std::memcpy(values, bytes, Size);
    for (int32_t i = 0; i < P; ++i)
    {
        if (!std::isfinite(values[i]) || values[i] < 0.0f)
        {
            values[i] = 0.0f;
        }
    }
}

template <typename T, int32_t P>
void YSpectralAnalyzerAdvancedT<T, P>::CopyResults(const float* values)
{
    float copy[P];
    std::copy(values, values + P, copy);
    YXMLItem tree(YString::FromLiteral(SpectrumElement));
    StoreSpectrumData(copy, true, tree);
    YClipboard::SetXML(YClipboard::RegisterFormat(YString::FromLiteral(ResultsFormat)), tree);
}

template <typename T, int32_t P>
void YSpectralAnalyzerAdvancedT<T, P>::OnCompareCopy(std::optional<int32_t> processorTag)
{
    int32_t kind = ProcessorKindCount;
    double amount = 0.0;
    {
        // Only the choice is made under the settings lock: the read-out comes before it
        // in the lock order, and the audio thread would wait through it.
        YSynchronizerLocker settings(this->GetSettingsLock());
        if (processorTag)
        {
            kind = *processorTag;
        }
        else
        {
            for (int32_t k = 0; k < ProcessorKindCount; ++k)
            {
                if (m_settings.processors[k].enabled)
                {
                    kind = k;
                    break;
                }
            }
        }
        if (kind < 0 || kind >= ProcessorKindCount || !m_settings.processors[kind].enabled)
        {
            return;
        }
        amount = m_settings.deharmonize;
    }
    float row[P] = {};
    this->GetSpectrum(this->GetChannelAnalysis(0), row, kind, amount);
    CopyResults(row);
}

template <typename T, int32_t P>
void YSpectralAnalyzerAdvancedT<T, P>::PasteResults(float* destination)
{
    YXMLItem tree;
    YClipboard::GetXML(YClipboard::RegisterFormat(YString::FromLiteral(ResultsFormat)), tree);
    float values[P];
    // Text that is not hex is no copied analysis: the paste is refused before anything
    // changes, and the comparison shown stays.
    ReadSpectrumData(values, tree);
    {
        // A host may be saving the state on another thread.
        YSynchronizerLocker settings(this->GetSettingsLock());
        YSynchronizerLocker display(m_displayLock);
        std::copy(values, values + P, destination);
        m_settings.comparisonEnable = true;
    }
    ApplySettings(this->GetInputSampleRate(), false);
}

template void YSpectralAnalyzerAdvancedT<float, 1024>::StoreSpectrumData(float*, bool, YXMLItem&);
template void YSpectralAnalyzerAdvancedT<float, 1024>::ReadSpectrumData(float*, const YXMLItem&);
template void YSpectralAnalyzerAdvancedT<float, 1024>::CopyResults(const float*);
template void YSpectralAnalyzerAdvancedT<float, 1024>::OnCompareCopy(std::optional<int32_t>);
template void YSpectralAnalyzerAdvancedT<float, 1024>::PasteResults(float*);
