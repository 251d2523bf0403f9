#include "services/YFileFilter.h"

bool YFileFilter::Passes(const YFileTypeList* types, const YString& name)
{
    if (types == nullptr)
        return true;
    YString extension = YFile::GetExtension(name);
    for (const YFileFilter* type : *types)
    {
        if (type->extensions.IsEmpty() ||
            type->extensions.FindSorted(0, type->extensions.Count() - 1, extension) >= 0)
            return true;
    }
    return false;
}

YString YFileFilter::WithExtension(const YString& name, const YString& extension)
{
    if (extension.IsEmpty())
        return name;
    const int32_t tail = extension.Length() + 1;
    if (name.Length() > tail)
    {
        const YString end = name.Mid(name.Length() - tail, tail);
        if (end.ToUpper() == YString::ConcatLiteral(".", extension).ToUpper())
            return name;
    }
    return YFile::AppendExtension(name, extension);
}
