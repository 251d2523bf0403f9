#pragma once

#include "gui/YStyle.h"

// The drawing operations and the description of a style, none of which does
// anything: test styles of every level take them from here.
template <class Base> class NeutralDrawing : public Base
{
public:
    void GetDescription(YStyleDescription&) override {}
    void DrawControl(YControl*, YDrawer&) override {}
    void MoveContent(YControl*, YRectangle&) override {}
    double TrackerPositionToValue(YControl*, int32_t) override { return 0; }
    YRectangle& GetTrackerValueButtonRectangle(YRectangle& rectangle, YControl*) override
    {
        rectangle = YRectangle();
        return rectangle;
    }
    int32_t HandleScrollBarMouse(YControl*, const YControlEvent&) override { return 0; }
    int32_t HitTestScrollBar(YControl*, int32_t, int32_t) override { return 0; }
    void DrawCheckIcon(YControl*, YDrawer&, int32_t, const YRectangle&) override {}
    void DrawListItem(YControl*, YDrawer&, const YRectangle&, uint32_t, bool) override {}
    void DrawTreeExpander(YControl*, YDrawer&, const YRectangle&, int32_t, int32_t, bool) override
    {
    }
    void DrawTreeLine(YControl*, YDrawer&, int32_t, int32_t, int32_t, int32_t) override {}
    void DrawTab(YControl*, YDrawer&, const YRectangle&, bool) override {}
    void DrawMenuBarItem(YControl*, YDrawer&, const YRectangle&, bool, bool) override {}
    void DrawSplitter(YControl*, YDrawer&, const YRectangle&, int32_t, bool) override {}
};

// A style of the base style's family whose control types have no borders and
// no captions.
template <class Base> class NeutralMetrics : public NeutralDrawing<Base>
{
public:
    int32_t GetCaptionSize(int32_t, int32_t, bool) override { return 0; }
    void GetControlBorder(int32_t, uint8_t, int32_t& width, int32_t& height) override
    {
        width = height = 0;
    }
};

// A style whose every operation gives a neutral answer: no pictures, fonts
// or cursors, transparent black, sizes and borders 0, nothing drawn. Test
// styles derive from it and answer what their test asks.
class NeutralStyle : public NeutralDrawing<YStyle>
{
public:
    void LoadBinary(YStream&) override {}
    void SaveBinary(YStream&) override {}
    YBitmap* GetIcon(int32_t, YControl*, YDrawState) override { return nullptr; }
    YBitmap* GetBitmap(int32_t, YControl*, YDrawState) override { return nullptr; }
    YFont* GetFont(int32_t, YControl*, YDrawState) override { return nullptr; }
    YCursor* GetCursor(int32_t) override { return nullptr; }
    YColor GetColor(int32_t, YControl*, YDrawState) override { return YColor{}; }
    int32_t GetSize(int32_t) override { return 0; }
    void GetCaptionHeight(YControl*, YRectangle&) override {}
    int32_t AddBorder(YControl*, bool, int32_t size) override { return size; }
    int32_t RemoveBorder(YControl*, bool, int32_t size) override { return size; }
    void GetClientRectangle(YControl*, YRectangle&, YRectangle&) override {}
    bool HitTest(YControl*, int32_t, int32_t) override { return false; }
    bool IsInCaption(YControl*, int32_t, int32_t) override { return false; }
    void GetMinimalControlSize(YControl*, int32_t& width, int32_t& height) override
    {
        width = height = 0;
    }
    void GetDefaultControlSize(YControl*, int32_t& width, int32_t& height) override
    {
        width = height = 0;
    }
    void GetNonClientSize(YControl*, int32_t& width, int32_t& height) override
    {
        width = height = 0;
    }
    YButton* GetSpecialCaptionButton(YCaptionButton*) override { return nullptr; }
    void ClientToWindowSize(YControl*, int32_t clientWidth, int32_t clientHeight, int32_t& width,
                            int32_t& height, uint8_t) override
    {
        width = clientWidth;
        height = clientHeight;
    }
    void UpdateControl(YControl*) override {}
    int32_t PreviewEvent(YControl*, const YControlEvent&) override { return 0; }
    void ReleaseControl(YControl*) override {}
};
