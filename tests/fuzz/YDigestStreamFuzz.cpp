// The digest stream over any bytes, written in pieces the input chooses: the standard
// variant gives OpenSSL's MD5 of them, any variant gives the same digest however the bytes
// were split, and a reset stream digests anew as a fresh one does.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <openssl/evp.h>
#include <string>

#include "foundation/YString.h"
#include "services/YMD5Stream.h"
#include "tests/fuzz/support/YFuzzCheck.h"

namespace
{
std::string OpenSSLHex(const uint8_t* data, size_t size)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr) != 1)
        abort();
    std::string hex;
    for (unsigned int i = 0; i < length; ++i)
    {
        hex += "0123456789ABCDEF"[digest[i] >> 4];
        hex += "0123456789ABCDEF"[digest[i] & 15];
    }
    return hex;
}

// The digest of the bytes written in pieces of the sizes in turn (1 to 128 bytes).
std::string DigestHex(YMD5Stream& stream, const uint8_t* data, size_t size, const uint8_t* pieces,
                      size_t pieceCount)
{
    size_t at = 0;
    for (size_t n = 0; at < size; ++n)
    {
        const size_t piece = pieceCount == 0 ? size : size_t(pieces[n % pieceCount] % 128) + 1;
        const size_t count = std::min(piece, size - at);
        stream.Write(data + at, static_cast<int32_t>(count));
        at += count;
    }
    stream.Finish();
    const YString hex = stream.GetDigestHex();
    std::string text;
    for (int32_t i = 0; i < hex.Length(); ++i)
        text += static_cast<char>(hex.CharAt(i));
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YFuzzInput input(data, size);
    const uint8_t variant = input.TakeByte();
    // The next up to 8 bytes are the piece sizes, the rest the data.
    const size_t wanted = input.TakeByte() % 9;
    const size_t pieceCount = std::min(wanted, input.Size());
    const uint8_t* pieces = input.Data();
    const uint8_t* bytes = input.Data() + pieceCount;
    const size_t count = input.Size() - pieceCount;

    YMD5Stream standard;
    const std::string expected = OpenSSLHex(bytes, count);
    Y_FUZZ_CHECK_TEXT(DigestHex(standard, bytes, count, pieces, pieceCount) == expected,
                      expected.c_str());
    standard.Reset();
    Y_FUZZ_CHECK(DigestHex(standard, bytes, count, nullptr, 0) == expected);

    YMD5Stream whole(variant), split(variant);
    const std::string once = DigestHex(whole, bytes, count, nullptr, 0);
    Y_FUZZ_CHECK(DigestHex(split, bytes, count, pieces, pieceCount) == once);
    return 0;
}
