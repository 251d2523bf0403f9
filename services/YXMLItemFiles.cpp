#include "services/YStdFileStream.h"
#include "services/YXMLItem.h"

void YXMLItem::LoadFromFile(const YString& fileName)
{
    YStdFileStream file(fileName, YStdFileStream::OpenRead);
    ReadFromStream(file);
    file.Close();
}

void YXMLItem::SaveToFile(const YString& fileName, bool compact, const YString& encoding) const
{
    YStdFileStream file(fileName, YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
    WriteToStream(file, compact, encoding);
    file.Close();
}
