#pragma once

#include <cstdint>

// Character filters decide which characters may be typed into an edit and which
// key groups an on-screen keyboard offers for it. Each filter class has one shared
// instance without state.
namespace YCharFilter
{
// Key groups of GetKeyGroups.
constexpr uint8_t LetterKeys = 1;
constexpr uint8_t DigitKeys = 2;
constexpr uint8_t PunctuationKeys = 4;
constexpr uint8_t HexLetterKeys = 8;
constexpr uint8_t OtherKeys = 16;

class Interface
{
public:
    virtual bool IsAllowed(char16_t c) const = 0;
    virtual uint8_t GetKeyGroups() const = 0;

protected:
    ~Interface() = default;
};

// ASCII letters and digits only.
class AlphaStrictFilter final : public Interface
{
public:
    bool IsAllowed(char16_t c) const override;
    uint8_t GetKeyGroups() const override { return LetterKeys | DigitKeys; }

    static const AlphaStrictFilter Instance;
};
} // namespace YCharFilter
