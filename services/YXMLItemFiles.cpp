/*
 * Carries whole settings trees to and from files, zlib data and hex text by putting a suitable
 * stream under WriteToStream or ReadFromStream, which do the XML work. The streams opened here are
 * local to each call, while a stream passed in stays with the caller.
 */
#include "foundation/YException.h"
#include "services/YMemoryStream.h"
#include "services/YStdFileStream.h"
#include "services/YXMLItem.h"
#include "services/YZLibStream.h"

void YXMLItem::LoadFromFile(const YString& fileName, int64_t maxSize)
{
    YStdFileStream file;
    file.OpenToRead(fileName, maxSize);
    ReadFromStream(file);
    file.Close();
}

void YXMLItem::SaveToFile(const YString& fileName, bool compact, const YString& encoding) const
{
    YStdFileStream file(fileName, YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
    WriteToStream(file, compact, encoding);
    // Not reached when WriteToStream throws, for instance on an element name it refuses.
    file.Close();
}

void YXMLItem::WriteCompressed(YStream& target, const YString& encoding) const
{
    YZLibStream zlib;
    zlib.Open(&target, true, 100);
    WriteToStream(zlib, true, encoding);
    zlib.Finish();
    zlib.Close();
}

void YXMLItem::ReadCompressed(YStream& source)
{
    // Inflating consumes source bytes, so the plain reading needs this position to start over.
    int64_t position = source.GetPosition();
    YZLibStream zlib;
    try
    {
        zlib.Open(&source, false, 100);
        // Inflated data without markup takes the same way to the plain reading as data that zlib
        // rejects.
        if (!ReadFromStream(zlib))
            throw YException(YString());
    }
    catch (const YException&)
    {
        // Data that reached the inflate limit was compressed: read as plain text
        // it would only fail with a message that hides why.
        if (zlib.IsOverInflateLimit())
            throw;
        source.Seek(position, YSeekFromStart);
        ReadFromStream(source);
    }
}

void YXMLItem::SaveCompressedToFile(const YString& fileName, const YString& encoding) const
{
    YStdFileStream file(fileName, YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
    WriteCompressed(file, encoding);
    file.Close();
}

void YXMLItem::WriteTreeHex(const YXMLItem& tree, bool compressed)
{
    YMemoryStream document;
    tree.WriteToStream(document, false, "utf-8");
    WriteHexData(document, compressed);
}

void YXMLItem::ReadTreeHex(YXMLItem& tree, bool compressed) const
{
    YMemoryStream document;
    // Leaves the stream back at its start, where ReadFromStream begins.
    ReadHexData(document, compressed);
    tree.ReadFromStream(document);
}
