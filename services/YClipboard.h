#pragma once

#include <cstdint>

#include "foundation/YMemoryBlock.h"
#include "foundation/YString.h"

// The system clipboard: blocks of bytes under formats registered by name
// ("YAudioPluginSettings", "KorvantaColor", ...) and text. The data goes through
// a backend; until the window system installs its own, an in-process store keeps
// it, which is enough for copying and pasting inside the host process.
class YXMLItem;

class YClipboard
{
public:
    YClipboard() = delete;

    // The predefined text formats: 8-bit text and UTF-16 text, each a
    // zero-terminated string in its block.
    static constexpr int32_t CF_TEXT = 1;
    static constexpr int32_t CF_UNICODETEXT = 13;

    // The failures, each followed directly by the description of what went wrong.
    static constexpr const char* OpenError = "Error opening system clipboard. ";
    static constexpr const char* AccessError = "Error accessing clipboard. ";
    static constexpr const char* NoDataError = "No data present in clipboard. ";
    static constexpr const char* MemoryError = "System memory error occured. ";

    // Where the clipboard's data lives. Formats are the numbers RegisterFormat
    // gives (or the predefined ones); the backend maps them to its own names
    // through GetFormatName. Failures throw through Fail.
    class Backend
    {
    public:
        virtual ~Backend() = default;
        // Replaces the whole clipboard content by the bytes under the format.
        virtual void SetData(int32_t format, const void* data, int32_t size) = 0;
        // A copy of the bytes under the format, or a null block when there are
        // none; GetMissingText then says why.
        virtual YSharedMemoryBlock GetData(int32_t format) = 0;
        // The description of why the last GetData found nothing; empty when there is
        // nothing more to say than that the data is not there.
        virtual YString GetMissingText() { return YString(); }
    };

    // Registers a format name and returns its number: the same name (ignoring
    // case) always gives the same number, never 0; 0 for an empty name or when
    // the registry is full. Safe on any thread.
    static int32_t RegisterFormat(const YString& name);
    // The name a number was registered under; empty for an unknown number.
    static YString GetFormatName(int32_t format);

    // Puts the block's bytes on the clipboard under the format, in place of what
    // was there; an empty block changes nothing.
    static void SetData(int32_t format, const YSharedMemoryBlock& block);
    // Replaces the block by a private copy of the clipboard's bytes of the format
    // (another holder of the old block keeps its data); throws
    // "No data present in clipboard. " and the reason when there are none.
    static void GetData(int32_t format, YSharedMemoryBlock& block);
    // Puts the text on the clipboard as UTF-16 text with a terminating zero.
    static void SetText(const YString& text);
    // The clipboard's text: its UTF-16 text, else its 8-bit text read as Latin-1.
    // The failure of the second attempt passes on.
    static YString GetText();

    // Puts the item on the clipboard as an indented UTF-8 document, exactly its
    // bytes (no terminator, no byte-order mark), under the format.
    static void SetXML(int32_t format, const YXMLItem& item);
    // Reads the item from the clipboard's document of the format.
    static void GetXML(int32_t format, YXMLItem& item);

    // Installs a backend (not owned; null restores the in-process store).
    static void SetBackend(Backend* backend);

    // The text of a CF_UNICODETEXT block (UTF-16 up to its first zero unit) and of 8-bit
    // text (Latin-1 up to its first zero byte); the block's size ends a text without one.
    static YString UnicodeTextOf(const YSharedMemoryBlock& block);
    static YString Latin1TextOf(const void* bytes, int32_t size);

    // Throws the translated sentence (one of the texts above) followed directly by
    // the description.
    [[noreturn]] static void Fail(const char* sentence, const YString& description);
    // A new block of that many bytes; throws the memory error when there is no room.
    static YSharedMemoryBlock AllocateBlock(int32_t size);
};
