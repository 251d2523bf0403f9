#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "foundation/YColor.h"
#include "foundation/YContentMeasuring.h"
#include "foundation/YList.h"
#include "foundation/YString.h"
#include "gui/stml/YSTMLItem.h"
#include "services/YMLParser.h"

class YBitmap;
class YSTMLObject;
class YSTMLParagraph;
class YSTMLTableRow;

// An entry of a document's image table.
struct YSTMLImageEntry
{
    static constexpr int32_t Free = -1;
    // A bitmap the caller keeps alive (the document does not own it).
    static constexpr int32_t Bitmap = 0;
    // A standard icon (YStdIcon) and a standard bitmap (YStdBitmap) of the style.
    static constexpr int32_t StdIcon = 1;
    static constexpr int32_t StdBitmap = 2;

    int32_t id = Free;
    int32_t kind = Bitmap;
    // The bitmap's address for kind Bitmap, else the icon or bitmap number.
    uint64_t value = 0;
};

// One element recorded by a tag set.
struct YSTMLTagSetEntry
{
    YString name;
    YSTMLAttributes attributes;
    bool closing = false;
};

// A named sequence of elements a text defines and then uses as an element of
// its own.
struct YSTMLTagSet
{
    YString name;
    YList<YSTMLTagSetEntry, 2> entries;
};

// A styled-text document: the items built from STML mark-up, laid out one
// below the other, and the parser's handler that builds them. A control
// content measures it through YContentDocument and draws it with
// DrawInRectangle.
//
// The mark-up is outside input (help texts and captions come from files and
// presets), so what a text can make the document do is bounded: rows nest at
// most MaximalRowDepth deep, the font, colour and alpha stacks hold at most
// MaximalStackDepth entries, the inversion depth stays within
// +-MaximalInvertDepth, and tag sets replay at most MaximalReplayDepth inside
// one another, never a set that is being replayed already, and at most
// MaximalReplayedEntries elements per text (an element counting once for
// itself and once for each of its attributes).
class YSTML : public YSTMLContainer,
              public YMLParser<YAttribute, YSTMLAttributes>,
              public YContentDocument
{
public:
    static constexpr int32_t ImageCount = 64;
    static constexpr int32_t MaximalRowDepth = 1000;
    static constexpr int32_t MaximalStackDepth = 256;
    static constexpr int32_t MaximalInvertDepth = 256;
    static constexpr int32_t MaximalReplayDepth = 16;
    static constexpr int32_t MaximalReplayedEntries = 65536;

    // An empty document whose new paragraphs are single-line when asked.
    explicit YSTML(bool singleLine = false);
    // The items cloned, the image table copied (bitmaps shared: they must
    // outlive both documents) and the single-line default; no parse state.
    YSTML(const YSTML& other);
    ~YSTML() override;

    // A copy as the copy constructor makes it.
    YSTML* Clone() const override;

    // Resets the parse state and appends what the mark-up builds to the items.
    // The parser's exceptions ("No element name found." and the others) and a
    // closing "li" without an open row ("Index out of range.") pass out; what
    // was built until then stays.
    void SetText(const YString& text);
    // Font and colour stacks one entry -1, alpha stack one entry 255, no
    // inversion, the document current, justified paragraphs, no tag sets.
    void ResetParser();

    // Lays the document out for the rectangle and draws it there: runs
    // without a font in the font (0 for -1), runs without a colour in the
    // colour (the drawer's "text" colour when its alpha is 0).
    void DrawInRectangle(YDrawer& drawer, const YRectangle& rectangle, bool inverted, int32_t font,
                         YColor colour);

    // Registers an image under the id in the first free slot from the id's
    // slot on; false when all slots are taken.
    bool AddImage(int32_t id, int32_t kind, uint64_t value);
    bool AddImage(int32_t id, YBitmap* bitmap);
    // The image registered under the id, or null.
    YBitmap* FindImage(int32_t id, const YDrawer& drawer) const;
    // The slot an id is looked for first: the XOR of its four bytes, low 6 bits.
    static int32_t ImageSlot(int32_t id) noexcept;

    // The parser's callbacks; both answer false, so that parsing goes on.
    bool OnElement(const YString& name, YSTMLAttributes& attributes, bool closing) override;
    bool OnText(const YString& text) override;

    // YContentDocument: the items measured with the style's fonts and sizes.
    bool IsWidthDependent(int32_t argument) const override;
    int32_t GetItemCount() const override;
    int32_t GetItemHeight(int32_t index, const YContentStyle& style, int32_t font) const override;
    int32_t GetItemMinimalWidth(int32_t index, const YContentStyle& style,
                                int32_t font) const override;
    void LayOutItem(int32_t index, int32_t width, const YContentStyle& style, int32_t font,
                    int32_t& usedWidth, int32_t& height) const override;

    // The elements the tag sets of the current text replayed so far, each
    // counted with its attributes; MaximalReplayedEntries once the text has
    // used up what it may replay.
    int32_t GetReplayedEntries() const noexcept { return m_replayed; }

    YSTMLImageEntry images[ImageCount];
    // The parse state.
    YList<int32_t> fontStack;
    YList<int32_t> colorStack;
    YList<uint8_t> alphaStack;
    int32_t invertDepth = 0;
    YSTMLContainer* currentContainer = nullptr;
    YSTMLParagraph* currentParagraph = nullptr;
    // The open rows, the innermost last (not owned).
    YList<YSTMLTableRow*> rowStack;
    // 0 left, 1 center, 2 right, 3 justify: the alignment of new paragraphs.
    uint8_t alignment = 0;
    uint8_t singleLineDefault = 0;
    YList<YSTMLTagSet, 2> tagSets;
    YSTMLTagSet* currentTagSet = nullptr;

private:
    struct NoCaseLess
    {
        bool operator()(const YString& a, const YString& b) const;
    };
    // A stack that ignores pushes past its depth and the pops that match them.
    template <typename T> struct Bounded
    {
        YList<T>& stack;
        int32_t& ignored;
        void Push(T value);
        void Pop();
    };

    void StartParagraph();
    void StartRun();
    void AddInlineObject(YSTMLObject* object);
    void AddItem(YSTMLItem* item);
    void AddBulletRow(const YSTMLAttributes& attributes);
    // The container after a row closed: the last cell of the row now on top,
    // or the document when no row is open.
    YSTMLContainer* ContainerAfterRow() const;
    // Runs the measuring of an item with the content style's resources; the
    // fallback for an index outside the items.
    template <typename Measure>
    int32_t MeasureItem(int32_t index, const YContentStyle& style, int32_t font,
                        Measure measure) const;
    // A font, colour or alpha element: pushes or pops, then starts a run.
    template <typename T> void OnStackTag(Bounded<T> stack, T value, bool closing);
    static uint8_t AlphaOf(const YSTMLAttributes& attributes);
    void OnAlignmentTag(uint8_t value, const YSTMLAttributes& attributes, bool closing);
    void OnRowTag(const YSTMLAttributes& attributes, bool closing);
    void OnCellTag(const YSTMLAttributes& attributes, bool closing);
    void Replay(const YString& name, bool closing);

    Bounded<int32_t> Fonts() { return Bounded<int32_t>{fontStack, m_ignoredFonts}; }
    Bounded<int32_t> Colors() { return Bounded<int32_t>{colorStack, m_ignoredColors}; }
    Bounded<uint8_t> Alphas() { return Bounded<uint8_t>{alphaStack, m_ignoredAlphas}; }

    int32_t m_ignoredFonts = 0;
    int32_t m_ignoredColors = 0;
    int32_t m_ignoredAlphas = 0;
    // The tag sets of each name (compared ignoring case), in the order of
    // definition, as indices into tagSets.
    std::map<YString, std::vector<int32_t>, NoCaseLess> m_tagSetsByName;
    // The tag sets being replayed, the innermost last.
    std::vector<const YSTMLTagSet*> m_replaying;
    int32_t m_replayed = 0;
};
