#include "gui/state/YControlState.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YStringConversion.h"
#include "gui/YStyle.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YWindow.h"
#include "gui/windowsystem/YWindowSystem.h"
#include "gui/windowsystem/YWindows.h"
#include "services/YFile.h"
#include "services/YModule.h"
#include "services/YStdFileStream.h"
#include "services/YXMLItem.h"
#include "services/YXMLName.h"

// The stored state of controls and the state files of top-level windows.

YString YStateDoubleText(double value)
{
    return YStringConversion::DoubleToString(value, 12);
}

double YReadStateDouble(const YXMLItem& element, const YString& name, double current)
{
    return YStringConversion::ToDouble(
        element.GetAttribute(name, YStringConversion::DoubleToString(current, 6)));
}

int32_t YReadStateInteger(const YXMLItem& element, const YString& name, int32_t current)
{
    return YReadXmlInteger(element.GetAttribute(name, YString::FromInteger(current)));
}

YString YStateIndexedName(const char* pattern, int32_t index)
{
    return YFormat(YString::FromLiteral(pattern)).ArgInteger(index).ToString();
}

namespace
{
const YString Collapsed = "collapsed";
const YString PositionX = "windowposx";
const YString PositionY = "windowposy";
const YString SizeX = "windowsizex";
const YString SizeY = "windowsizey";
const YString Maximized = "maximized";
// A window's state file holds the places, sizes and panels of its windows: a larger file is
// refused unread, like a missing one.
constexpr int64_t MaxStateFileSize = int64_t{4} << 20;

// A switchable caption button whose state belongs to the window.
bool IsToggle(const YCaptionButton& button) noexcept
{
    return (button.flags & (YCaptionButton::Switchable | YCaptionButton::KeepsNoState)) ==
           YCaptionButton::Switchable;
}

bool SameName(const YString& a, const YString& b)
{
    return a.Length() == b.Length() &&
           YStringConversion::CompareNoCase(a, 0, b, 0, a.Length()) == 0;
}

// The sub-elements of an element by name, ignoring case and accents, each name's in their
// order: a window of thousands of children finds each child's element at once.
class SubItemIndex
{
public:
    explicit SubItemIndex(const YXMLItem& element)
    {
        for (YXMLItem* item : element.GetSubItems())
            m_items[item->GetName().HashNoCase()].push_back(item);
    }
    // The first sub-element of the name; null when there is none.
    YXMLItem* Find(const YString& name) const
    {
        const auto found = m_items.find(name.HashNoCase());
        if (found == m_items.end())
            return nullptr;
        for (YXMLItem* item : found->second)
        {
            if (SameName(item->GetName(), name))
                return item;
        }
        return nullptr;
    }
    YXMLItem* FindOrAdd(YXMLItem& element, const YString& name)
    {
        if (YXMLItem* item = Find(name))
            return item;
        YXMLItem* item = element.AddSubItem(name);
        m_items[name.HashNoCase()].push_back(item);
        return item;
    }
    void Delete(YXMLItem* item)
    {
        std::vector<YXMLItem*>& items = m_items[item->GetName().HashNoCase()];
        items.erase(std::find(items.begin(), items.end(), item));
        YXMLItem::DeleteItem(item);
    }

private:
    std::unordered_map<uint32_t, std::vector<YXMLItem*>> m_items;
};

YModule* StateModule()
{
    if (YWindows* windows = YWindows::GetGlobal(); windows != nullptr && windows->GetModule())
        return windows->GetModule();
    YGetModuleInstance();
    return YModuleInstance.load();
}

// The window a stored position and size leave on the screen: pulled into the work area of
// the nearest monitor, cut to its size; false when the stored place lies far off it. In
// 64 bits, so that numbers near the ends of the range cannot wrap.
bool FitIntoWorkArea(const YRectangle& area, int64_t& x, int64_t& y, int64_t& w, int64_t& h)
{
    const int64_t left = area.left, top = area.top, right = area.right, bottom = area.bottom;
    const int64_t areaWidth = right - left + 1;
    const int64_t areaHeight = bottom - top + 1;
    int64_t r = x + w - 1;
    int64_t b = y + h - 1;
    // Measured from the work area's corner, so that a monitor beside the first one keeps
    // the windows placed on it.
    if (x - left < -areaWidth || y - top < -areaHeight || r - left >= 2 * areaWidth ||
        b - top >= 2 * areaHeight)
        return false;
    auto shift = [](int64_t& low, int64_t& high, int64_t by)
    {
        low += by;
        high += by;
    };
    if (r > right)
        shift(x, r, right - r);
    if (x < left)
        shift(x, r, left - x);
    if (b > bottom)
        shift(y, b, bottom - b);
    if (y < top)
        shift(y, b, top - y);
    if (y < 0)
        shift(y, b, -y);
    if (x < 0)
        shift(x, r, -x);
    w = std::min(r - x + 1, areaWidth);
    h = std::min(b - y + 1, areaHeight);
    return true;
}

// What stands at a window's state file.
enum class StateFile
{
    Missing,
    Read,    // a file whose tree was read
    Damaged, // a file that could not be read: too large, unreadable, or no XML
    Other,   // no file: a named pipe, a link that leads nowhere; never opened
};

StateFile ReadStateFile(const YString& path, YXMLItem& tree)
{
    // An empty path would reopen whatever file the stream had last.
    if (path.IsEmpty() || !YFile::Exists(path))
        return StateFile::Missing;
    if (!YFile::IsFile(path))
        return StateFile::Other;
    try
    {
        YStdFileStream stream;
        stream.OpenToRead(path, MaxStateFileSize);
        return tree.ReadFromStream(stream) ? StateFile::Read : StateFile::Damaged;
    }
    catch (const YException&)
    {
        return StateFile::Damaged;
    }
}
} // namespace

bool YControl::StoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Read);
    bool stored = false;
    if (m_flags.Collapsable())
    {
        element.SetAttribute(Collapsed, YString::FromInteger(m_flags.Collapsed() ? 1 : 0));
        stored = true;
    }
    for (YCaptionButton* button : m_captionButtonList)
    {
        // A name the file cannot hold would cost the whole window its file.
        if (IsToggle(*button) && YIsXMLName(button->name))
            element.SetAttribute(button->name, YString::FromInteger(button->State() ? 1 : 0));
    }
    // An embedded window stands where its host puts it.
    if (IsTopLevel() && !m_flags.NativeParent())
    {
        if (m_flags.SaveWindowPos())
        {
            element.SetAttribute(PositionX, YString::FromInteger(m_position.x));
            element.SetAttribute(PositionY, YString::FromInteger(m_position.y));
            stored = true;
        }
        if (m_flags.SaveWindowSize())
        {
            if (!IsMaximized())
            {
                element.RemoveAttribute(Maximized);
                element.SetAttribute(SizeX, YString::FromInteger(m_size.width));
                element.SetAttribute(SizeY, YString::FromInteger(m_size.height));
            }
            else
                element.SetAttribute(Maximized, YString::FromInteger(1));
        }
    }
    if (m_flags.SaveSubControlState())
    {
        SubItemIndex index(element);
        for (YControl* child : m_children)
        {
            // A child named by the creation counter (digits) or with blanks in its name
            // cannot be an element: it keeps nothing, and the others keep their state.
            if (!child->m_flags.EnableSaveState() || !YIsXMLName(child->GetName()))
                continue;
            YXMLItem* sub = index.FindOrAdd(element, child->GetName());
            if (child->StoreState(*sub))
                stored = true;
            else
                index.Delete(sub);
        }
    }
    return stored;
}

void YControl::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_flags.Collapsable())
        SetCollapsed(YReadXmlInteger(element.GetAttribute(Collapsed, "0")) != 0);
    if (m_flags.SaveSubControlState())
    {
        for (YCaptionButton* button : m_captionButtonList)
        {
            if (IsToggle(*button))
                button->State() = static_cast<uint8_t>(YReadStateInteger(
                                      element, button->name, button->State() ? 1 : 0)) != 0;
        }
    }
    if (IsTopLevel() && !m_flags.NativeParent() &&
        (m_flags.SaveWindowPos() || m_flags.SaveWindowSize()))
        RestoreGeometry(element);
    if (m_flags.SaveSubControlState())
    {
        const SubItemIndex index(element);
        for (YControl* child : m_children)
        {
            if (!child->m_flags.EnableSaveState())
                continue;
            if (YXMLItem* sub = index.Find(child->GetName()))
                child->RestoreState(*sub);
        }
    }
}

void YControl::RestoreGeometry(const YXMLItem& element)
{
    if (YReadXmlInteger(element.GetAttribute(Maximized, "0")) != 0)
    {
        Maximize();
        m_flags.SetPositionRestored(true);
        return;
    }
    if (YReadXmlInteger(element.GetAttribute(PositionX, "2147483647")) == INT32_MAX)
        return;
    int64_t x = YReadStateInteger(element, PositionX, m_position.x);
    int64_t y = YReadStateInteger(element, PositionY, m_position.y);
    if (!m_flags.MinimalSizesComputed())
        UpdateMinimalSizes();
    int64_t w = YReadStateInteger(element, SizeX, m_size.width);
    int64_t h = YReadStateInteger(element, SizeY, m_size.height);
    // A size of nothing would leave no window to see.
    if (w < 1)
        w = m_size.width;
    if (h < 1)
        h = m_size.height;
    YWindowSystem* system = OwnNativeSystem();
    if (system == nullptr)
        return;
    const YPoint at{YSaturate(x), YSaturate(y)};
    if (!FitIntoWorkArea(system->GetWorkArea(&at), x, y, w, h))
        return;
    m_position = YPoint{YSaturate(x), YSaturate(y)};
    m_size = YSize{YSaturate(w), YSaturate(h)};
    YStyle* style = GetStyle();
    if (m_flags.Collapsed() && style != nullptr)
        style->GetNonClientSize(this, m_collapsedSize.width, m_collapsedSize.height);
    const bool collapsed = m_flags.Collapsed();
    const int64_t shownWidth =
        collapsed && m_collapsedSize.width != 0 ? m_collapsedSize.width : m_size.width;
    const int64_t shownHeight =
        collapsed && m_collapsedSize.height != 0 ? m_collapsedSize.height : m_size.height;
    SetWindowRectangle(YRectangle{m_position.x, m_position.y, YSaturate(x + shownWidth - 1),
                                  YSaturate(y + shownHeight - 1)});
    m_flags.SetPositionRestored(true);
}

YString YControl::GetStateFilePath() const
{
    YTreeLocker lock(this, YERWLock::Read);
    const YString file = YFormat(YString::FromLiteral("{0}.winstate")).Arg(m_name).ToString();
    // A name from a window description must not lead out of the data folder.
    if (!YFile::IsSafeFileName(file))
        return YString();
    YModule* module = StateModule();
    if (module == nullptr)
        return YString();
    return YFile::CombinePath(module->GetOwnDataPath(), file);
}

bool YControl::SaveStateFile()
{
    YTreeLocker lock(this, YERWLock::Read);
    try
    {
        YXMLItem tree(YString::FromLiteral("ControlState"));
        StoreState(tree);
        const YString path = GetStateFilePath();
        if (path.IsEmpty())
            return true;
        const auto write = [&]
        {
            YStdFileStream stream(path, YStdFileStream::OpenWrite | YStdFileStream::OpenCreate);
            tree.WriteToStream(stream, true, YString::FromLiteral("utf-8"));
            stream.Close();
        };
        // A file that could not be read is the user's all the same: it stays beside the
        // new one, as the configuration's does.
        YXMLItem old(YString::FromLiteral("ControlState"));
        if (ReadStateFile(path, old) == StateFile::Damaged)
            YFile::ReplaceDamaged(path, write);
        else
            write();
        return false;
    }
    catch (const YException&)
    {
        return true;
    }
}

int32_t YControl::LoadStateFile()
{
    YTreeLocker lock(this, YERWLock::Write);
    try
    {
        YXMLItem tree(YString::FromLiteral("ControlState"));
        if (ReadStateFile(GetStateFilePath(), tree) != StateFile::Read)
            return 1;
        RestoreState(tree);
        return 0;
    }
    catch (const YException&)
    {
        return 1;
    }
}

void YInstallStateFiles() noexcept
{
    YControl::SetStateFileHooks(
        YControl::StateFileHooks{[](YControl* window) { window->LoadStateFile(); },
                                 [](YControl* window) { window->SaveStateFile(); }});
}
