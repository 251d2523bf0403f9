#pragma once

#include <string>
#include <vector>
#include <zlib.h>

// The product's saved state as the host tests handle it: a zlib stream of the settings text.

// The bytes of a zlib stream at the best compression, made by zlib itself.
inline std::vector<unsigned char> Compress(const std::string& text)
{
    uLongf size = compressBound(text.size());
    std::vector<unsigned char> bytes(size);
    compress2(bytes.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
    bytes.resize(size);
    return bytes;
}

// The text of a zlib stream; empty when it does not inflate.
inline std::string Uncompress(const unsigned char* bytes, size_t size)
{
    std::string text(1 << 20, '\0');
    uLongf length = text.size();
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &length, bytes, size) != Z_OK)
        return {};
    text.resize(length);
    return text;
}

// The product's saved state with every multiparameter holding four disabled targets, so that
// all the multiparameters' host parameters are stored (a multiparameter whose only target is
// disabled is left out of the state) and none of them drives a parameter.
inline std::string WithFourTargetsPerMultiParameter(std::string state)
{
    const std::string empty = "<MultiParameters/>";
    const size_t at = state.find(empty);
    if (at == std::string::npos)
        return {};
    std::string full = "<MultiParameters>";
    for (int i = 0; i < 4; ++i)
    {
        const std::string name = "MultiParameter" + std::to_string(i);
        full += "<" + name + " Mode=\"Normal\" ValueMode=\"Percents\" Value=\"0.5\">";
        for (int t = 0; t < 4; ++t)
            full += "<Parameter ParameterEnabled=\"0\" ParameterName=\"Gain\" FullRange=\"0\"/>";
        full += "</" + name + ">";
    }
    full += "</MultiParameters>";
    return state.replace(at, empty.size(), full);
}

// Whether a host parameter is the Enabled switch of a MIDI or note controller: the last
// parameters are five per MIDI controller, three per note controller (32 of each), then the
// two preset triggers. A disabled controller is left out of the state.
inline bool IsControllerSwitch(int index, int count)
{
    const int controllers = count - 2 - 32 * 8;
    const int offset = index - controllers;
    if (offset < 0 || offset >= 32 * 8)
        return false;
    return offset < 32 * 5 ? offset % 5 == 0 : (offset - 32 * 5) % 3 == 0;
}
