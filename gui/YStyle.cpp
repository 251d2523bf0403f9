#include "gui/YStyle.h"

#include "services/YFile.h"

YStyle::YStyle() = default;

YStyle::~YStyle() = default;

YString YStyle::GetStyleFolder()
{
    if (!m_folder.IsEmpty())
        return m_folder;
    return YFile::CombinePath(YFile::GetSystemPath(YFile::Data), "YStyles");
}

void YStyle::LoadSettings(YXMLItem&)
{
}

void YStyle::StoreSettings(YXMLItem&)
{
}

void YStyle::LoadDefinition(YWindows* manager)
{
    m_windows = manager;
}

void YStyle::ShowConfigurationDialog(YControl*, std::function<void(bool changed)> then)
{
    if (then)
        then(false);
}

uint8_t YStyle::GetTextShadowAlpha(YControl*)
{
    return 255;
}

int32_t YStyle::ScaleX(int32_t value)
{
    return value;
}

int32_t YStyle::ScaleY(int32_t value)
{
    return value;
}

YObject* YStyle::GetRenderer()
{
    return m_renderer.get();
}

void YStyle::GetWindowShape(YControl*, YAlphaMask&)
{
}

void YStyle::SetRenderer(YObject* renderer)
{
    m_renderer.reset(renderer);
}

namespace
{
const char* const s_controlTypes[22] = {
    "empty",       "nobackground",  "window",   "panel",    "control",     "static",
    "button",      "captionbutton", "checkbox", "tracker",  "rotator",     "knob",
    "hscrollbar",  "vscrollbar",    "edit",     "switcher", "progressbar", "listbox",
    "treecontrol", "tabset",        "menu",     "menubar",
};
const char* const s_captionTypes[4] = {
    "none",
    "small",
    "normal",
    "large",
};
const char* const s_styleSizes[27] = {
    "deflayoutspace",
    "scrollerlayoutspace",
    "xspaceinycontent",
    "yspaceinycontent",
    "xborderinycontent",
    "yborderinycontent",
    "defaultlistboxitemheight",
    "listboxitemcheckboxsize",
    "defaulttreeitemheight",
    "treeitemcheckboxsize",
    "alphaenabled",
    "alphadisabled",
    "tabsetleftsize",
    "tabsetrightsize",
    "tabsetoverlapsize",
    "menubarleftsize",
    "menubarrightsize",
    "menubaroverlapsize",
    "checkboxiconsize",
    "maxstdiconsizex",
    "maxstdiconsizey",
    "maxstdbitmapsizex",
    "maxstdbitmapsizey",
    "hsplittersize",
    "vsplittersize",
    "windowbordersizex",
    "windowbordersizey",
};
const char* const s_stdCursors[14] = {
    "arrow",  "wait",      "cross", "ibeam", "link",    "no",      "pen",
    "eraser", "selection", "move",  "size",  "arrowud", "arrowlr", "hollow",
};
const char* const s_stdFonts[8] = {
    "normal", "bold", "italic", "small", "large1", "large2", "large3", "large4",
};
const char* const s_stdIcons[53] = {
    "left",          "right",          "up",        "down",        "add",     "delete",
    "moveup",        "movedown",       "duplicate", "report",      "list",    "eye",
    "plus",          "minus",          "mul",       "div",         "close",   "maximize",
    "unmaximize",    "minimize",       "help",      "collapse",    "load",    "save",
    "saveas",        "deletefile",     "directory", "directoryup", "cancel",  "ok",
    "default",       "enable",         "pencil",    "selector",    "eraser",  "arrow",
    "clipboardcopy", "clipboardpaste", "process",   "play",        "pause",   "zoomin",
    "zoomout",       "zoomdefault",    "bullet1",   "bullet2",     "bullet3", "checkboxoff",
    "checkboxon",    "checkboxgrayed", "www",       "mail",        "phone",
};
const char* const s_stdBitmaps[5] = {
    "yes", "no", "notice", "question", "exclamation",
};
const char* const s_stdColors[8] = {
    "text", "shape", "highlight", "light", "dark", "red", "green", "blue",
};
} // namespace

const YNameTable YControlTypeNames = YNameTable::Of(s_controlTypes);
const YNameTable YCaptionTypeNames = YNameTable::Of(s_captionTypes);
const YNameTable YStyleSizeNames = YNameTable::Of(s_styleSizes);
const YNameTable YStdCursorNames = YNameTable::Of(s_stdCursors);
const YNameTable YStdFontNames = YNameTable::Of(s_stdFonts);
const YNameTable YStdIconNames = YNameTable::Of(s_stdIcons);
const YNameTable YStdBitmapNames = YNameTable::Of(s_stdBitmaps);
const YNameTable YStdColorNames = YNameTable::Of(s_stdColors);

int32_t YParseControlType(const YString& text)
{
    return YParseName<s_controlTypes>(text);
}

int32_t YParseCaptionType(const YString& text)
{
    return YParseName<s_captionTypes>(text);
}

int32_t YParseStyleSize(const YString& text)
{
    return YParseName<s_styleSizes>(text);
}

int32_t YParseStdCursor(const YString& text)
{
    return YParseName<s_stdCursors>(text);
}

int32_t YParseStdFont(const YString& text)
{
    return YParseName<s_stdFonts>(text);
}

int32_t YParseStdIcon(const YString& text)
{
    return YParseName<s_stdIcons>(text);
}

int32_t YParseStdBitmap(const YString& text)
{
    return YParseName<s_stdBitmaps>(text);
}

int32_t YParseStdColor(const YString& text)
{
    return YParseName<s_stdColors>(text);
}
