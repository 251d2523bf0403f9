#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "foundation/YSynchronizer.h"
#include "plugin/YAudioPlugin.h"
#include "tests/equalizer/EqualizerTestSupport.h"

// The equalizer of the curve tests and its measured response.
namespace yeqtest
{
inline constexpr double Rate = 48000.0;

// The host's side of the band automation: every parameter sent, in order.
class RecordingHost : public YAudioPlugin
{
public:
    int32_t GetProcessingLatency() override { return 0; }
    void SendAutomation(int32_t index, double value) override { sent.emplace_back(index, value); }
    std::vector<std::pair<int32_t, double>> sent;
};

// Eight enabled bands of every kind and depth, with both pass filters.
inline void SetEightBands(EqualizerEffect& effect)
{
    const Band bands[] = {
        MakeBand(FilterType::LowShelf, 100.0, 6.0, 0.7),
        MakeBand(FilterType::Peak, 300.0, 12.0, 0.5),
        MakeBand(FilterType::Peak, 700.0, -9.0, 2.0),
        MakeBand(FilterType::Peak, 1500.0, 3.0, 4.0),
        MakeBand(FilterType::Peak, 3000.0, -12.0, 1.0),
        MakeBand(FilterType::Peak, 5000.0, 8.0, 3.0),
        MakeBand(FilterType::Notch, 8000.0, 0.0, 2.0),
        MakeBand(FilterType::HighShelf, 10000.0, -4.0, 1.0),
    };
    {
        YSynchronizerLocker locked(effect.equalizer.modelLock);
        effect.equalizer.highPassX = std::log10(30.0);
        effect.equalizer.lowPassX = std::log10(16000.0);
    }
    for (int32_t i = 0; i < 8; ++i)
        effect.SetBand(i, bands[i]);
}

// 20 log10 |DFT| of the effect's impulse response.
inline std::vector<double> MeasuredDb(EqualizerEffect& effect, int32_t length)
{
    const std::vector<float> y = RunThrough(effect, Impulse(length), {512});
    const std::vector<Complex> dft = Dft(y.data(), length);
    std::vector<double> db(dft.size());
    for (size_t i = 0; i < dft.size(); ++i)
        db[i] = 20.0 * std::log10(std::abs(dft[i]));
    return db;
}

} // namespace yeqtest
