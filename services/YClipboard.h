#pragma once

#include <cstdint>

#include "foundation/YMemoryBlock.h"
#include "foundation/YString.h"

// The system clipboard: blocks of bytes under formats registered by name
// ("YAudioPluginSettings", "KorvantaColor", ...). The data goes through a
// backend; until the window system installs its own, an in-process store keeps
// it, which is enough for copying and pasting inside the host process.
class YXMLItem;

class YClipboard
{
public:
    YClipboard() = delete;

    // Where the clipboard's data lives. Formats are the numbers RegisterFormat
    // gives; the backend maps them to its own names through GetFormatName.
    class Backend
    {
    public:
        virtual ~Backend() = default;
        // Replaces the whole clipboard content by the bytes under the format.
        virtual void SetData(int32_t format, const void* data, int32_t size) = 0;
        // The bytes under the format, or a null block when there are none.
        virtual YSharedMemoryBlock GetData(int32_t format) = 0;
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
    // Fills the block with the clipboard's bytes of the format; throws
    // "No data present in clipboard. " when there are none.
    static void GetData(int32_t format, YSharedMemoryBlock& block);

    // Puts the item on the clipboard as an indented UTF-8 document, exactly its
    // bytes (no terminator, no byte-order mark), under the format.
    static void SetXML(int32_t format, const YXMLItem& item);
    // Reads the item from the clipboard's document of the format.
    static void GetXML(int32_t format, YXMLItem& item);

    // Installs a backend (not owned; null restores the in-process store).
    static void SetBackend(Backend* backend);
};
