// What the colour editor and the analyzer paste from the clipboard, where any program may
// have put any bytes under their formats ("KorvantaColor", "YAnalyzerResults"). The first
// byte chooses the reader, the rest is the clipboard's data.
//
// A colour paste that is refused leaves the colour as it was; one that is taken shows the
// colour it took in the editor's hex text, and a colour copied and pasted again is the same.
// A comparison paste that is refused changes nothing; one that is taken holds exactly the
// floats of the hex text when it has one spectrum's worth (negative and non-finite values as
// 0), zeros otherwise; and a comparison copied and pasted again is the same bit for bit.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "analyzer/YSpectralAnalyzerAdvancedT.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "gui/controls/YColorEditor.h"
#include "gui/controls/YEdit.h"
#include "services/YClipboard.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"
#include "tests/fuzz/support/YFuzzCheck.h"
#include "tests/fuzz/support/YFuzzHex.h"

namespace
{
using Analyzer = YSpectralAnalyzerAdvancedT<float, 1024>;
constexpr int32_t Points = 1024;

void PutOnClipboard(const char* format, const uint8_t* data, size_t size)
{
    // Another format first, so that nothing of the last input stays under this one.
    YClipboard::SetText(YString::FromLiteral("other"));
    if (size == 0)
        return;
    YSharedMemoryBlock block = YSharedMemoryBlock::Allocate(static_cast<int32_t>(size));
    std::memcpy(block.GetData(), data, size);
    YClipboard::SetData(YClipboard::RegisterFormat(YString::FromAnsi(format)), block);
}

std::string Hex(const YColor& c)
{
    return Ascii(c.ToText());
}

void PasteColour(const uint8_t* data, size_t size)
{
    static YColorEditor editor(nullptr, YString::FromLiteral("editor"));
    const YColor before = YColor::FromRGBA(0x12, 0x34, 0x56, 0x78);
    editor.SetColor(YValueHolder<YColor>(before));
    PutOnClipboard("KorvantaColor", data, size);
    const bool pasted = editor.PasteFromClipboard();
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    const YColor colour = editor.GetColor();
    if (!pasted)
    {
        Y_FUZZ_CHECK_TEXT(Hex(colour) == Hex(before), Hex(colour).c_str());
        return;
    }
    Y_FUZZ_CHECK(size <= size_t(YColorEditor::MaxClipboardBytes));
    Y_FUZZ_CHECK_TEXT(Ascii(editor.GetHexEdit()->GetText()) == Hex(colour),
                      (Ascii(editor.GetHexEdit()->GetText()) + " for " + Hex(colour)).c_str());

    editor.CopyToClipboard();
    editor.SetColor(YValueHolder<YColor>(before));
    Y_FUZZ_CHECK(editor.PasteFromClipboard());
    YEventProcessor::GetGlobal().ProcessPendingEvents();
    Y_FUZZ_CHECK_TEXT(Hex(editor.GetColor()) == Hex(colour),
                      (Hex(editor.GetColor()) + " after copying " + Hex(colour)).c_str());
}

// The comparison a paste of the document must give, by the rules above; false when the paste
// must be refused (the document cannot be read, or a digit of the part read is no hex digit).
bool ExpectedComparison(const uint8_t* data, size_t size, float* values)
{
    YXMLItem tree;
    try
    {
        YMemoryStream document;
        document.Write(data, static_cast<int32_t>(size));
        document.Seek(0, YSeekFromStart);
        tree.ReadFromStream(document);
    }
    catch (const YException&)
    {
        return false;
    }
    constexpr size_t Bytes = Points * 4;
    // One pair more than a spectrum is read, to tell a longer text from an exact one.
    std::vector<uint8_t> bytes;
    if (!YFuzzDecodeHexPairs(Chars(tree.GetText()), Bytes + 1, bytes))
        return false;
    std::fill(values, values + Points, 0.0f);
    if (bytes.size() != Bytes)
        return true;
    for (int32_t i = 0; i < Points; ++i)
    {
        // Little-endian floats, whatever the machine.
        const uint32_t bits = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 |
                              uint32_t(bytes[4 * i + 2]) << 16 | uint32_t(bytes[4 * i + 3]) << 24;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        values[i] = std::isfinite(value) && !(value < 0.0f) ? value : 0.0f;
    }
    return true;
}

void PasteComparison(const uint8_t* data, size_t size)
{
    static Analyzer analyzer;
    float* comparison = analyzer.GetComparison();
    std::fill(comparison, comparison + Points, 9.0f);
    PutOnClipboard("YAnalyzerResults", data, size);
    float expected[Points];
    const bool taken = size > 0 && ExpectedComparison(data, size, expected);
    bool pasted = true;
    try
    {
        analyzer.PasteResults(comparison);
    }
    catch (const YException&)
    {
        pasted = false;
    }
    Y_FUZZ_CHECK_TEXT(pasted == taken, pasted ? "taken" : "refused");
    if (!pasted)
    {
        for (int32_t i = 0; i < Points; ++i)
            Y_FUZZ_CHECK_TEXT(comparison[i] == 9.0f, std::to_string(i).c_str());
        return;
    }
    Y_FUZZ_CHECK(std::memcmp(comparison, expected, sizeof expected) == 0);
    Y_FUZZ_CHECK(analyzer.GetSettings().comparisonEnable);

    Analyzer::CopyResults(comparison);
    float again[Points];
    std::fill(again, again + Points, 7.0f);
    analyzer.PasteResults(again);
    Y_FUZZ_CHECK(std::memcmp(again, expected, sizeof expected) == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    const uint8_t reader = input.TakeByte();
    if (reader % 2 == 0)
        PasteColour(input.Data(), input.Size());
    else
        PasteComparison(input.Data(), input.Size());
    return 0;
}
