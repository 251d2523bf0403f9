#include "tests/gui/GuiTestSupport.h"

#include "services/YStdFileStream.h"

void WriteArtefact(const YBitmap& bitmap, const std::string& name)
{
    if (bitmap.IsEmpty())
        return;
    YStdFileStream file(YString::FromAnsi(ArtefactPath(name).c_str()),
                        YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
    bitmap.SavePNG(file);
    file.Close();
}
