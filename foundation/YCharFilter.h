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

// Every character.
class AllFilter final : public Interface
{
public:
    bool IsAllowed(char16_t) const override { return true; }
    uint8_t GetKeyGroups() const override
    {
        return LetterKeys | DigitKeys | PunctuationKeys | OtherKeys;
    }

    static const AllFilter Instance;
};

// Digits, "-" and "." for typed decimal numbers; where a sign or point may
// stand is left to whoever reads the number.
class FloatFilter final : public Interface
{
public:
    bool IsAllowed(char16_t c) const override;
    uint8_t GetKeyGroups() const override { return DigitKeys | PunctuationKeys; }

    static const FloatFilter Instance;
};

// Digits and "-" for typed whole numbers.
class IntegerFilter final : public Interface
{
public:
    bool IsAllowed(char16_t c) const override;
    uint8_t GetKeyGroups() const override { return DigitKeys; }

    static const IntegerFilter Instance;
};

// ASCII letters only.
class LettersFilter final : public Interface
{
public:
    bool IsAllowed(char16_t c) const override;
    uint8_t GetKeyGroups() const override { return LetterKeys; }

    static const LettersFilter Instance;
};

// ASCII letters, digits, "-", "." and the blank: names and labels.
class AlphaFilter final : public Interface
{
public:
    bool IsAllowed(char16_t c) const override;
    uint8_t GetKeyGroups() const override { return LetterKeys | DigitKeys | PunctuationKeys; }

    static const AlphaFilter Instance;
};

// Hexadecimal digits in either case.
class IntegerHexaFilter final : public Interface
{
public:
    bool IsAllowed(char16_t c) const override;
    uint8_t GetKeyGroups() const override { return DigitKeys | HexLetterKeys; }

    static const IntegerHexaFilter Instance;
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
