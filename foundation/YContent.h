#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/YContentMeasuring.h"
#include "foundation/YObject.h"
#include "foundation/YString.h"

class YContent;
class YFormat;

// What a control, item, tab or label shows: a text, an image or both, with font,
// borders and alignment; or a styled-text document or an embedded control.
// Contents are shared through YContent handles; a holder that changes one first
// makes it private (YContent::MakePrivate), so the fields change only on a copy
// that no one else sees.
class YContentData
{
public:
    // Bits of flags.
    static constexpr uint16_t HasText = 1;
    static constexpr uint16_t HasImage = 2;
    static constexpr uint16_t HasControl = 4;
    static constexpr uint16_t HasDocument = 8;
    static constexpr uint16_t OwnsObject = 16;
    static constexpr uint16_t HasBorder = 32;

    // Bit of textFlags: the text is laid out on one line.
    static constexpr uint8_t SingleLine = 16;

    // Values of imageKind.
    static constexpr int32_t KeptBitmap = 0;     // a bitmap the caller keeps
    static constexpr int32_t BitmapObject = 1;   // a bitmap object
    static constexpr int32_t StdIconImage = 2;   // a standard icon number
    static constexpr int32_t StdBitmapImage = 3; // a standard bitmap number
    static constexpr int32_t ImageFunction = 4;  // a function that returns the bitmap

    // valueMode of a value object the content owns.
    static constexpr int32_t OwnedValue = 2;

    // Image positions from AboveText on put the image above the text, lower ones
    // beside it.
    static constexpr int32_t AboveText = 2;

    using TextFunction = YString (*)(const YContent& content, const YContentData& data);
    using BitmapFunction = const YContentBitmap* (*)(const YContent& content);

    // Empty text, alignment 5 (left, top), then the values of Reset.
    YContentData();
    // Copies every field; an owned object is cloned, the document deep-copied.
    // A value object is shared, never owned by the copy.
    YContentData(const YContentData& other);
    YContentData& operator=(const YContentData&) = delete;
    virtual ~YContentData();

    void SetText(const YString& text);
    void SetBitmap(const YContentBitmap* bitmap);
    void SetStdIcon(int32_t number);
    void SetStdBitmap(int32_t number);
    // The low 16 bits of each coordinate become the content's own borders.
    void SetBorder(int32_t x, int32_t y);
    // Back to the defaults; borders and alignment stay, owned objects are deleted.
    void Reset();

    // The shown text: the text function's result when one is set.
    YString GetText(const YContent& content) const;
    // Whether the height the content needs depends on the width it gets.
    bool IsWidthDependent(int32_t argument) const;
    // The smallest size in pixels that shows the whole content with its borders.
    void GetMinimalSize(const YContent& content, const YContentStyle& style, int32_t& width,
                        int32_t& height) const;

    uint16_t flags = 0;
    YString text;
    uint8_t textFlags = 8;
    uint8_t textAlpha = 255;
    uint32_t color = 0;
    TextFunction textFunction = nullptr;
    int32_t font = -1;
    uint8_t imageFlags = 0;
    uint8_t imageAlpha = 255;
    int32_t maskColor = 1;
    int32_t imageKind = KeptBitmap;
    union Image
    {
        const YContentBitmap* bitmap;
        int32_t number;
        BitmapFunction function;
    } image{};
    int32_t imagePosition = 1;
    int32_t space = 0;
    // When set, the embedded control is not asked for its size.
    const void* controlLink = nullptr;
    YContentObject* object = nullptr;
    YContentDocument* document = nullptr;
    int16_t borderX = 0;
    int16_t borderY = 0;
    uint8_t alignment = 5;
    int32_t valueMode = 1;
    YObject* value = nullptr;

private:
    void DeleteOwned() noexcept;
    const YContentBitmap* GetBitmap(const YContent& content, const YContentStyle& style) const;
    void GetDocumentSize(const YContentStyle& style, int32_t& width, int32_t& height) const;
};

// A counted handle to one YContentData; copies share it and count it atomically,
// and the last handle destroys it. A null handle holds nothing and may be
// released.
class YContent
{
public:
    YContent() noexcept = default;
    YContent(const YContent& other) noexcept;
    YContent(YContent&& other) noexcept;
    YContent& operator=(const YContent& other) noexcept { return Assign(other); }
    YContent& operator=(YContent&& other) noexcept;
    ~YContent() { Release(); }

    // Fresh contents with a count of 1; the byte is stored as the text flags.
    static YContent FromText(const YString& text, uint8_t textFlags);
    static YContent FromFormatter(const YFormat& format, uint8_t textFlags);
    static YContent FromLiteral(const char* text, uint8_t textFlags);
    // Fresh contents showing an image; the byte is stored as the image flags.
    static YContent FromBitmapObject(const YContentBitmap* bitmap, uint8_t imageFlags);
    static YContent FromStdIcon(int32_t number, uint8_t imageFlags);
    // A fresh content with the defaults.
    static YContent Create();

    // Drops the held reference and shares the other handle's content.
    YContent& Assign(const YContent& other) noexcept;
    // Drops the held reference; the last one destroys the content.
    void Release() noexcept;
    // Replaces a shared content by a private copy with a count of 1, so that
    // changes do not show in the other holders.
    YContentData& MakePrivate();

    bool IsNull() const noexcept { return m_block == nullptr; }
    const YContentData* Get() const noexcept;
    const YContentData* operator->() const noexcept { return Get(); }
    int32_t GetReferenceCount() const noexcept;

    // The shown text and minimal size; a null handle shows nothing.
    YString GetText() const;
    void GetMinimalSize(const YContentStyle& style, int32_t& width, int32_t& height) const;

private:
    struct Block;
    explicit YContent(Block* block) noexcept : m_block(block) {}

    Block* m_block = nullptr;
};

// The shared-content member of controls.
using YSharedContentData = YContent;
