/*
 * Keeps a registry that numbers format names and hands clipboard bytes to whichever backend is
 * installed, falling back to a store inside the process. Text and XML are turned into memory
 * blocks first and then take the same SetData and GetData path as raw bytes. One mutex guards the
 * names and the backend pointer, while the store has its own for its content. Failures leave
 * through Fail as a translated sentence plus a description.
 */
#include "services/YClipboard.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"

namespace
{
// Registered formats take the numbers from 0xC000 on, as named formats do on
// the system where the numbers were first handed out; the numbers below are
// the predefined ones.
constexpr int32_t FirstFormat = 0xC000;
constexpr int32_t LastFormat = 0xFFFF;

class InProcessBackend final : public YClipboard::Backend
{
public:
    void SetData(int32_t format, const void* data, int32_t size) override
    {
        // Allocating and copying come before the lock, so a failed allocation leaves the old
        // content in place and other threads wait only for the swap.
        YSharedMemoryBlock copy = YClipboard::AllocateBlock(size);
        std::memcpy(copy.GetData(), data, static_cast<size_t>(size));
        std::lock_guard<std::mutex> guard(m_mutex);
        m_format = format;
        m_data = std::move(copy);
    }

    YSharedMemoryBlock GetData(int32_t format) override
    {
        YSharedMemoryBlock held;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            // The store holds one format at a time: after text is set, a request for a registered
            // format finds nothing.
            if (format != m_format || m_data.IsNull())
                return YSharedMemoryBlock();
            // Sharing the block keeps its bytes alive for the copy below, even if another thread's
            // SetData replaces m_data once the lock is released.
            held = m_data;
        }
        // The reader gets its own bytes: writing into them must not change the clipboard.
        YSharedMemoryBlock copy = YClipboard::AllocateBlock(held.GetSize());
        std::memcpy(copy.GetData(), held.GetData(), static_cast<size_t>(held.GetSize()));
        return copy;
    }

private:
    std::mutex m_mutex;
    int32_t m_format = 0;
    YSharedMemoryBlock m_data;
};

struct Registry
{
    std::mutex mutex;
    // A name's index plus FirstFormat is its number, so names are only appended; removing or
    // reordering them would change numbers already handed out.
    std::vector<YString> names;
    InProcessBackend store;
    YClipboard::Backend* backend = &store;
};

// Never destroyed: a window system torn down by the exit handlers of a host that left with
// an editor open still hands its backend back here.
Registry& GetRegistry()
{
    static auto* registry = new Registry;
    return *registry;
}

YClipboard::Backend& CurrentBackend()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    // The lock ends with this return and does not cover the backend's own work, so a replaced
    // backend must outlive calls still running on it.
    return *registry.backend;
}
} // namespace

int32_t YClipboard::RegisterFormat(const YString& name)
{
    if (name.IsEmpty())
        return 0;
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    int32_t count = static_cast<int32_t>(registry.names.size());
    for (int32_t i = 0; i < count; ++i)
    {
        if (YStringConversion::CompareNoCase(registry.names[i], 0, name, 0, YCompareWhole) == 0)
            return FirstFormat + i;
    }
    // The range has room for 16384 names; with that many registered the next number would be
    // 0x10000, past LastFormat.
    if (FirstFormat + count > LastFormat)
        return 0;
    registry.names.push_back(name);
    return FirstFormat + count;
}

YString YClipboard::GetFormatName(int32_t format)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    // Predefined formats give a negative index, 13 for instance, and so have no name here.
    int32_t index = format - FirstFormat;
    if (index < 0 || index >= static_cast<int32_t>(registry.names.size()))
        return YString();
    return registry.names[static_cast<size_t>(index)];
}

void YClipboard::SetData(int32_t format, const YSharedMemoryBlock& block)
{
    if (block.GetSize() < 1)
        return;
    CurrentBackend().SetData(format, block.GetData(), block.GetSize());
}

void YClipboard::GetData(int32_t format, YSharedMemoryBlock& block)
{
    // One reference serves both calls, so the missing text comes from the backend that found
    // nothing even if another is installed in between.
    Backend& backend = CurrentBackend();
    YSharedMemoryBlock data = backend.GetData(format);
    if (data.IsNull())
        Fail(NoDataError, backend.GetMissingText());
    block = std::move(data);
}

void YClipboard::SetText(const YString& text)
{
    SetData(CF_UNICODETEXT, text.CopyToWideBuffer(true));
}

YString YClipboard::GetText()
{
    YSharedMemoryBlock block;
    try
    {
        GetData(CF_UNICODETEXT, block);
        return UnicodeTextOf(block);
    }
    catch (const YException&)
    {
    }
    // Outside the try, so this failure reaches the caller.
    GetData(CF_TEXT, block);
    return Latin1TextOf(block.GetData(), block.GetSize());
}

YString YClipboard::UnicodeTextOf(const YSharedMemoryBlock& block)
{
    const auto* units = static_cast<const char16_t*>(block.GetData());
    // The size is in bytes; an odd last byte is ignored, so 7 bytes give at most 3 units.
    const int32_t capacity = block.GetSize() / 2;
    int32_t length = 0;
    while (length < capacity && units[length] != 0)
        ++length;
    return YString::FromWide(units, length);
}

YString YClipboard::Latin1TextOf(const void* bytes, int32_t size)
{
    // 8-bit clipboard text is Latin-1: each byte is the character of that number.
    const auto* latin1 = static_cast<const unsigned char*>(bytes);
    std::vector<char16_t> units;
    for (int32_t i = 0; i < size && latin1[i] != 0; ++i)
        units.push_back(latin1[i]);
    return YString::FromWide(units.data(), static_cast<int32_t>(units.size()));
}

void YClipboard::Fail(const char* sentence, const YString& description)
{
    throw YException(YString::Concat(YTranslate(YString::FromLiteral(sentence)), description));
}

YSharedMemoryBlock YClipboard::AllocateBlock(int32_t size)
{
    try
    {
        return YSharedMemoryBlock::Allocate(size);
    }
    catch (const YException&)
    {
        Fail(MemoryError, YGetLastErrorText(ENOMEM));
    }
}

void YClipboard::SetXML(int32_t format, const YXMLItem& item)
{
    YMemoryStream document;
    item.WriteToStream(document, false, "utf-8");
    document.Compact();
    SetData(format, document.GetSharedBuffer());
}

void YClipboard::GetXML(int32_t format, YXMLItem& item)
{
    YSharedMemoryBlock data;
    GetData(format, data);
    YMemoryStream document;
    document.SetSharedBuffer(data);
    item.ReadFromStream(document);
}

void YClipboard::SetBackend(Backend* backend)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    // The in-process store is not cleared while another backend is in use, so null brings its last
    // content back.
    registry.backend = backend != nullptr ? backend : &registry.store;
}
