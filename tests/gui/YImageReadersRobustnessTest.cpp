#include <gtest/gtest.h>

#include <png.h>

#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/images/YBuiltInAlphaMasks.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PNGReference.h"

namespace
{
// Every prefix of a valid file and the file with each byte flipped in turn:
// the reader gives a picture or a YException, never anything else (the
// sanitizer build checks that nothing is read or written out of bounds).
void ExpectDamageIsContained(const Bytes& valid, const std::function<void(YStream&)>& read)
{
    auto attempt = [&](const Bytes& file, const std::string& what)
    {
        BytesStream stream(file);
        try
        {
            read(stream);
        }
        catch (const YException&)
        {
        }
        catch (...)
        {
            ADD_FAILURE() << what << ": not a YException";
        }
    };
    for (size_t length = 0; length < valid.size(); ++length)
        attempt(Bytes(valid.begin(), valid.begin() + long(length)),
                "prefix " + std::to_string(length));
    for (size_t i = 0; i < valid.size(); ++i)
    {
        for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)})
        {
            Bytes damaged = valid;
            damaged[i] ^= flip;
            attempt(damaged, "byte " + std::to_string(i));
        }
    }
}

TEST(YImageReaders, DamagedPNGFiles)
{
    for (const PNGFixture& f : {MakeFixture("rgba", 6, 5, PNG_COLOR_TYPE_RGB_ALPHA, 8),
                                MakeFixture("palette", 6, 5, PNG_COLOR_TYPE_PALETTE, 2, true),
                                MakeFixture("grey", 6, 5, PNG_COLOR_TYPE_GRAY, 16)})
    {
        SCOPED_TRACE(f.name);
        ExpectDamageIsContained(f.Write(), [](YStream& s) { YBitmap().LoadPNG(s); });
    }
}

TEST(YImageReaders, DamagedTGAFiles)
{
    // A run-length 32-bit image of 3 x 2, and a colour-mapped one.
    const Bytes rle = {0,    0, 10, 0, 0, 0,    0, 0, 0, 0, 0, 0,  3,  0,  2,  0,  32, 32,
                       0x82, 1, 2,  3, 4, 0x02, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Bytes mapped = {0, 1, 9, 0, 0, 2, 0, 24, 0, 0, 0, 0,    2,
                          0, 2, 0, 8, 0, 1, 2, 3,  4, 5, 6, 0x83, 1};
    ExpectDamageIsContained(rle, [](YStream& s) { YBitmap().LoadTGA(s); });
    ExpectDamageIsContained(mapped, [](YStream& s) { YBitmap().LoadTGA(s); });
}

TEST(YImageReaders, DamagedAlphaMaskFiles)
{
    const Bytes mask(YKeyboardSymbolMask, YKeyboardSymbolMask + YBuiltInAlphaMaskBytes);
    ExpectDamageIsContained(mask, [](YStream& s) { YAlphaMask().Load(s); });
}
} // namespace
