#pragma once

#include <cstdint>

#include "foundation/YList.h"
#include "foundation/YStream.h"
#include "foundation/YString.h"
#include "services/YXMLItem.h"

class YTextReader;

// The input of a markup parse: the current line of text and, when the input is
// longer, the reader that supplies the following lines. A line end reads as a
// space, except inside a quoted value, where lines join with nothing between.
struct YMLSource
{
    // Character classes.
    static constexpr uint8_t WordClass = 0;
    static constexpr uint8_t SpaceClass = 1;
    static constexpr uint8_t SpecialClass = 2;

    // Null when the whole input is the line.
    YTextReader* reader = nullptr;
    uint8_t classes[256] = {};
    // Text it holds is 16-bit units in a block, never the literal form, so that the scans
    // read them through GetWide.
    YString line;
    int32_t position = 0;
    bool end = false;

    YMLSource() = default;
    explicit YMLSource(YTextReader* lineReader) : reader(lineReader) {}
    explicit YMLSource(const YString& text) : line(text) { line.Reserve(line.Length() + 1); }

    // Codes 0 to 32 are spaces, the characters of "<>\"/!=" special, all others
    // (and every character from 256 up) word characters.
    void SetClasses();
    uint8_t ClassOf(char16_t c) const noexcept { return c < 256 ? classes[c] : WordClass; }

    // Skips characters up to code 32, then consumes and returns the next; 0 at the end.
    char16_t ReadNonSpace();
    // Skips spaces; consumes and returns a special character; returns 0 and
    // consumes nothing before a word character; 0 at the end.
    char16_t ReadSpecial();
    // Skips spaces; a special character comes back as a one-character text and is
    // not consumed; otherwise the run of word characters of the current line,
    // consumed together with one space that stops it. Empty at the end.
    YString ReadWord();
    // The text before the delimiter with spaces normalised (each run of characters
    // up to code 32, line ends included, becomes one space); the delimiter is
    // consumed. At the end, what was read, without a pending run of spaces.
    YString ReadTextUntil(char16_t delimiter);
    // The characters before the delimiter, normalised or taken as they are; the
    // delimiter is consumed. Throws "No ending delimiter found." when the input
    // ends first, unless it was exhausted already at the call.
    YString ReadUntilChar(char16_t delimiter, bool normalise);
    // The text before the first occurrence of the delimiter, consumed through it:
    // words (runs of characters above code 32) joined by one space. Fails like
    // ReadUntilChar.
    YString ReadUntilString(const YString& delimiter);

    // The next character, a line end reading as 0; false at the end of the input.
    bool Peek(char16_t& c);
    // The next character of text, line ends skipped; false at the end of the input.
    bool PeekRaw(char16_t& c);
    // Whether only the end of the input is left.
    bool IsExhausted();

    // Before anything is read: when the input begins with a processing instruction
    // (the XML declaration, after white space and a UTF-8 byte-order mark), the
    // reader's line breaks right after its ">", so that the encoding it names
    // decodes all that follows, the rest of its own line too. Looks at the first
    // kilobyte at most.
    void BreakAfterDeclaration();

private:
    bool NextLine();
    YString ReadNormalised(char16_t delimiter, bool required);
    // The count units of the line from start as a text: one read lately when it has the same
    // units, shared instead of copied again.
    YString TakeWord(int32_t start, int32_t count);

    // Documents repeat a few element and attribute names all along: sharing their texts keeps
    // one block per name in the tree, not one per use.
    static constexpr int32_t RecentWordCount = 8;
    YString m_recentWords[RecentWordCount];
    int32_t m_nextRecentWord = 0;
};

// Every syntax error of settings documents is refused with
// YThrowInvalidFileContents (foundation/YStream.h).

// The lenient markup engine: elements, attributes, closing tags, processing
// instructions (the encoding of the XML declaration switches the reader's codec),
// comments, CDATA sections, other declarations and text. No namespaces, no
// document types, only the entities of the settings documents. Callbacks answer
// true to stop the parse.
template <typename Attribute, typename AttributeList> class YMLParser
{
public:
    virtual ~YMLParser() = default;

    // An element opens (closing false) or closes. The callback may take the
    // attributes over; those it leaves are deleted.
    virtual bool OnElement(const YString& name, AttributeList& attributes, bool closing) = 0;
    // Character data, entities decoded (CDATA as it stands). The engine's own
    // version ignores it.
    virtual bool OnText(const YString& text);

    // True when a callback stopped the parse or at least one construct that
    // begins with "<" was read; false when the input held only text or nothing.
    bool Parse(YMLSource& source);

private:
    // Reads a start tag after its "<"; true when a callback stopped the parse.
    bool ReadElement(YMLSource& source);
    // Reads a construct that begins with "<!".
    bool ReadDeclaration(YMLSource& source);
};

extern template class YMLParser<YAttribute, YList<YAttribute, 2>>;
