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
