#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "dsp/filters/YAudioFilters.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YList.h"
#include "foundation/YRelaxedAtomic.h"
#include "foundation/YSynchronizer.h"
#include "gui/controls/YControlEvent.h"
#include "gui/drawing/YDrawer.h"
#include "gui/graphs/YGraph.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YGraphPixel.h"
#include "gui/images/YBitmap.h"
#include "services/YXMLItem.h"

// The colours of the points by their place in the list, filled at start-up, and the icons
// an owner may load for them (null or empty: a numbered circle is drawn).
inline constexpr int32_t YPullPointColorCount = 10;
inline constexpr int32_t YPullPointIconCount = 8;
extern const std::array<YColor, YPullPointColorCount> YPullPointColors;
extern YBitmap* YPullPointIcons[YPullPointIconCount];

// Appends the graph's three help lines to a help record.
void YPullPointHelpLines(YXMLItem& help);

// A point's shape has a Q or a gain only for the types 0 to 8; any other type (a point not
// yet clamped) has neither.
inline bool YPullPointHasQ(int32_t type)
{
    return type >= 0 && type <= 8 && YFilterTypeHasQ(type);
}
inline bool YPullPointHasGain(int32_t type)
{
    return type >= 0 && type <= 8 && YFilterTypeHasGain(type);
}

// The points of a pull-point graph and their full ranges. The list is its own (it owns and
// deletes the points) until Refer points it at an owner's list, which it then neither
// owns nor deletes.
//
// A point type offers: x, y (values), enabled, q (the width setting 0..1), type (a filter
// type 0..8), dynamicGain (dB, -24..24), the constant DefaultWidth, ResetShape() (every
// shape field back to its default, the position and the dynamic gain kept),
// GetQText() and GetDynamicGainText() (the drag texts) and Store(element, saving).
//
// An owner's processing and its host may read and write the points' fields from their own
// threads without the owner's lock: the graph changes them with relaxed atomic access.
template <class Point> class YPullPointList
{
public:
    using PointType = Point;
    using Points = YList<Point, 2>;
    // The stored form holds at most this many points.
    static constexpr int32_t MaxPoints = 8;

    YPullPointList() = default;
    ~YPullPointList() = default;
    YPullPointList(const YPullPointList&) = delete;
    YPullPointList& operator=(const YPullPointList&) = delete;

    // The owner's list becomes the points (not owned); the own points are deleted.
    void Refer(Points& points) noexcept
    {
        m_own.Clear();
        m_points = &points;
    }
    bool OwnsPoints() const noexcept { return m_points == &m_own; }
    Points& GetPoints() noexcept { return *m_points; }
    const Points& GetPoints() const noexcept { return *m_points; }
    int32_t PointCount() const noexcept { return m_points->Count(); }
    Point* GetPoint(int32_t index) const noexcept
    {
        return index >= 0 && index < m_points->Count() ? (*m_points)[index] : nullptr;
    }

    void SetRanges(double x0, double x1, double y0, double y1) noexcept
    {
        xmin = x0;
        xmax = x1;
        ymin = y0;
        ymax = y1;
    }

    // Limits every point to the ranges: x and y, the width to 0..1, the type to 0..8 (NaN
    // takes the lower limit).
    void ClampPoints() noexcept
    {
        for (Point* p : *m_points)
        {
            YRelaxedStore(p->x, std::max(xmin, std::min(YRelaxedLoad(p->x), xmax)));
            YRelaxedStore(p->y, std::max(ymin, std::min(YRelaxedLoad(p->y), ymax)));
            YRelaxedStore(p->q, std::max(0.0, std::min(YRelaxedLoad(p->q), 1.0)));
            YRelaxedStore(p->type,
                          std::max<int32_t>(0, std::min<int32_t>(YRelaxedLoad(p->type), 8)));
        }
    }

    // Writes one element of the name per point into the element (its old sub-elements
    // deleted when asked), or reads them back: into a list of its own a fresh point per
    // element (at most MaxPoints), into an owner's list element i into point i, surplus
    // elements ignored and points without an element kept. A read point starts from the
    // defaults: enabled, its shape reset. The points are clamped after reading.
    void StorePoints(YXMLItem& element, bool saving, const YString& name, bool clearFirst)
    {
        if (saving)
        {
            if (clearFirst)
                element.DeleteSubItems();
            for (Point* p : *m_points)
                p->Store(*element.AddSubItem(name), true);
            return;
        }
        YXMLItem::Iterator items;
        items.Begin(&element, name);
        if (OwnsPoints())
        {
            m_own.Clear();
            for (YXMLItem* item = items.Next(); item != nullptr && m_own.Count() < MaxPoints;
                 item = items.Next())
            {
                Point* p = new Point();
                m_own.Add(p);
                ReadPoint(*p, *item);
            }
        }
        else
        {
            for (int32_t i = 0; i < m_points->Count(); ++i)
            {
                YXMLItem* item = items.Next();
                if (item == nullptr)
                    break;
                ReadPoint(*(*m_points)[i], *item);
            }
        }
        ClampPoints();
    }

    double xmin = 0.0;
    double xmax = 1.0;
    double ymin = 0.0;
    double ymax = 1.0;

private:
    static void ReadPoint(Point& p, YXMLItem& item)
    {
        p.ResetShape();
        YRelaxedStore(p.enabled, true);
        p.Store(item, false);
    }

    Points m_own;
    Points* m_points = &m_own;
};

// The base of the pull-point graph: a graph that is also its point list.
template <class List> class YPullPointGraphBase : public YGraph, public List
{
};

// A graph of draggable points: x and y are a point's values, a horizontal pair of width
// handles sits around an enabled point whose type has a Q, and, when shown, vertical
// dynamic-gain handles around one whose type has a gain. Changes are posted through the
// change event (item: the point's index), right clicks on a point through the right-click
// event; both run later on the GUI thread, after the input handler released its locks.
template <class List> class YPullPointGraph : public YGraphWithRanges<YPullPointGraphBase<List>>
{
public:
    using Point = typename List::PointType;
    using TextFunction = YString (*)(YPullPointGraph& graph, const Point& point);
    using ItemEvent = YEvent<YOnItemParams<int>, YHandlerNoAdditionals>;

    static constexpr uint32_t PointDragFlag = 1u << 4;
    static constexpr uint32_t WidthDragFlag = 1u << 5;
    static constexpr uint32_t PendingFlag = 1u << 6;
    static constexpr uint32_t ImmediateFlag = 1u << 7;
    static constexpr uint32_t LeftSideFlag = 1u << 8;
    static constexpr uint32_t DynamicDragFlag = 1u << 9;
    static constexpr uint32_t DynamicShownFlag = 1u << 10;
    static constexpr uint32_t DynamicAboveFlag = 1u << 11;
    static constexpr uint32_t DynamicBelowFlag = 1u << 12;
    static constexpr uint32_t AnyDrag = PointDragFlag | WidthDragFlag | DynamicDragFlag;

    static constexpr int32_t CursorMove = 9;
    static constexpr int32_t CursorUpDown = 11;
    static constexpr int32_t CursorLeftRight = 12;
    static constexpr int32_t CursorHidden = 13;

    static constexpr uint8_t CtrlKey = 16;
    static constexpr uint8_t AltKey = 32;
    static constexpr uint8_t ShiftKey = 64;

    YPullPointGraph()
    {
        this->SetFlags(this->GetFlags() | ImmediateFlag | DynamicAboveFlag | DynamicBelowFlag);
    }

    void GetRanges(double& x0, double& x1, double& y0, double& y1) const override
    {
        x0 = this->xmin;
        x1 = this->xmax;
        y0 = this->ymin;
        y1 = this->ymax;
    }

    // The index of the point at a pixel of the editor, or -1: the first enabled point
    // there, else the last disabled one.
    int32_t HitTestPoint(YGraphEditor&, int32_t mx, int32_t my) const
    {
        int32_t remembered = -1;
        for (int32_t i = 0; i < this->PointCount(); ++i)
        {
            const Point& p = *this->GetPoint(i);
            int32_t px = 0, py = 0;
            if (!PixelOf(p, px, py) || !Within(px, mx, hitRadius) || !Within(py, my, hitRadius))
                continue;
            if (p.enabled)
                return i;
            remembered = i;
        }
        return remembered;
    }
    Point* PointAt(YGraphEditor& editor, int32_t mx, int32_t my) const
    {
        return this->GetPoint(HitTestPoint(editor, mx, my));
    }
    // The point whose width strip (its row, r + 50 pixels either side) holds the pixel;
    // with setSide the side bit tells whether the pixel lies left of the point.
    int32_t HitTestWidthHandle(YGraphEditor&, int32_t mx, int32_t my, bool setSide)
    {
        for (int32_t i = 0; i < this->PointCount(); ++i)
        {
            const Point& p = *this->GetPoint(i);
            int32_t px = 0, py = 0;
            if (!p.enabled || !YPullPointHasQ(p.type) || !PixelOf(p, px, py))
                continue;
            if (Within(py, my, hitRadius) && Within(px, mx, int64_t(hitRadius) + 50))
            {
                if (setSide)
                    this->SetFlag(LeftSideFlag, mx < px);
                return i;
            }
        }
        return -1;
    }
    // The point whose dynamic handle column (above and below as the bits say) holds the
    // pixel; a hit sets the side bit.
    int32_t HitTestDynamicHandle(YGraphEditor&, int32_t mx, int32_t my)
    {
        if (!this->HasFlag(DynamicShownFlag))
            return -1;
        for (int32_t i = 0; i < this->PointCount(); ++i)
        {
            const Point& p = *this->GetPoint(i);
            int32_t px = 0, py = 0;
            if (!p.enabled || !YPullPointHasGain(p.type) || !PixelOf(p, px, py) ||
                !Within(px, mx, hitRadius))
                continue;
            const int64_t above = int64_t(py) - my, below = int64_t(my) - py;
            const int64_t reach = int64_t(hitRadius) + 50;
            if ((this->HasFlag(DynamicAboveFlag) && above >= 0 && above <= reach) ||
                (this->HasFlag(DynamicBelowFlag) && below >= 0 && below <= reach))
            {
                this->SetFlag(LeftSideFlag, true);
                return i;
            }
        }
        return -1;
    }

    // With immediate notification posts the change at once (when flag); else records it
    // for the release.
    void NotifyChange(bool flag, int32_t index)
    {
        if (!this->HasFlag(ImmediateFlag))
        {
            pendingIndex = index;
            this->SetFlag(PendingFlag, flag);
        }
        else if (flag)
            PostItem(changeEvent, index);
    }

    bool OnEvent(YGraphEditor& editor, const YControlEvent& event) override
    {
        const YPoint origin = editor.GetOrigin();
        const int32_t mx = event.x - origin.x, my = event.y - origin.y;
        const YSize size = editor.GetCurrentSize();
        const bool inside = mx >= 0 && my >= 0 && mx < size.width && my < size.height;
        if (event.code == YControlEvent::Wheel)
            return OnWheel(editor, event, mx, my, inside);
        YTreeLocker tree(&editor, YERWLock::Write);
        switch (event.code)
        {
        case YControlEvent::LeftPress:
            StartPress();
            if (!inside)
                return false;
            return OnLeftPress(editor, mx, my);
        case YControlEvent::RightPress:
            if (!inside)
                return false;
            rightPressedPoint = HitTestAny(editor, mx, my);
            return rightPressedPoint >= 0;
        case YControlEvent::LeftRelease:
            return OnLeftRelease(editor);
        case YControlEvent::RightRelease:
            return OnRightRelease(editor, mx, my, inside);
        case YControlEvent::LeftDoubleClick:
            StartPress();
            if (!inside)
                return false;
            return OnDoubleClick(editor, mx, my);
        case YControlEvent::MouseMove:
            return OnMove(editor, event, mx, my);
        default:
            return false;
        }
    }

    int32_t GetCursor(YGraphEditor& editor, YPoint point) override
    {
        YTreeLocker tree(&editor, YERWLock::Read);
        if (this->HasFlag(PointDragFlag))
            return CursorMove;
        if (this->HasFlag(WidthDragFlag) || this->HasFlag(DynamicDragFlag))
            return CursorHidden;
        const YPoint origin = editor.GetOrigin();
        const int32_t mx = point.x - origin.x, my = point.y - origin.y;
        if (HitTestPoint(editor, mx, my) >= 0)
            return CursorMove;
        if (HitTestWidthHandle(editor, mx, my, false) >= 0)
            return CursorLeftRight;
        // The dynamic hit test sets the side bit; a cursor query leaves it as it was.
        const bool side = this->HasFlag(LeftSideFlag);
        const int32_t dynamic = HitTestDynamicHandle(editor, mx, my);
        this->SetFlag(LeftSideFlag, side);
        return dynamic >= 0 ? CursorUpDown : -1;
    }

    void Paint(YGraphEditor& editor, YDrawer& drawer) override;
    void GetHelpInfo(YXMLItem& help) override { YPullPointHelpLines(help); }
    bool StoreState(YXMLItem& element) override
    {
        YSynchronizerLocker locked(lock);
        this->StorePoints(element, true, "point", false);
        return true;
    }
    // A list of its own is replaced by the stored points (at most 8); an owner's list keeps
    // its count, point i read from element i, and a change is posted for every point.
    void RestoreState(YXMLItem& element) override
    {
        {
            YSynchronizerLocker locked(lock);
            this->StorePoints(element, false, "point", false);
        }
        if (!this->OwnsPoints())
        {
            for (int32_t i = 0; i < this->PointCount(); ++i)
                PostItem(changeEvent, i);
        }
    }

    // The width of a point's handles from its centre, r + 10 to r + 50 pixels.
    int32_t WidthExtent(const Point& p, int32_t radius) const
    {
        return RoundHalfUp(p.q * 40.0 + radius + 10);
    }

    // The point the release notifies while changes are collected.
    int32_t pendingIndex = 0;
    int32_t draggedPoint = -1;
    int32_t widthPoint = -1;
    int32_t dynamicPoint = -1;
    // The mouse at the last event, in editor coordinates.
    YPoint lastPosition{0, 0};
    // The point or handle under the right press, -1 for none.
    int32_t rightPressedPoint = -1;
    // The radius of the last paint's last point; 5 until the first paint.
    int32_t hitRadius = 5;
    // The text of a dragged point; the editor's point text when null.
    TextFunction textFunction = nullptr;
    // The owner's: the point being edited, -1 after the release. May be null.
    int32_t* activeIndex = nullptr;
    // The owner's lock, held while points change and while they are painted. May be null.
    YSynchronizer* lock = nullptr;
    ItemEvent rightClickEvent;
    ItemEvent changeEvent;

private:
    static bool Within(int64_t a, int64_t b, int64_t reach)
    {
        const int64_t d = a - b;
        return d >= -reach && d <= reach;
    }
    static int32_t RoundHalfUp(double value)
    {
        int32_t pixel = 0;
        return YGraphPixel::Round(value, pixel) ? pixel : 0;
    }
    // The truncated pixel of a point; false for a point that has none (NaN).
    bool PixelOf(const Point& p, int32_t& px, int32_t& py) const
    {
        return YGraphPixel::Truncate(this->mapping.ToPixelX(p.x), px) &&
               YGraphPixel::Truncate(this->mapping.ToPixelY(p.y), py);
    }
    void PostItem(ItemEvent& event, int32_t index)
    {
        YOnItemParams<int> params;
        params.sender = this;
        params.item = index;
        event.Post(&YEventProcessor::GetGlobal(), params);
    }
    // The owner reads the active index with the points (the equalizer's auto-listen).
    void SetActive(int32_t index)
    {
        if (activeIndex == nullptr)
            return;
        YSynchronizerLocker locked(lock);
        *activeIndex = index;
    }
    void StartPress()
    {
        if (!this->HasFlag(ImmediateFlag))
        {
            pendingIndex = 0;
            this->SetFlag(PendingFlag, false);
        }
        this->SetFlag(AnyDrag, false);
    }
    int32_t HitTestAny(YGraphEditor& editor, int32_t mx, int32_t my)
    {
        int32_t hit = HitTestPoint(editor, mx, my);
        if (hit < 0)
            hit = HitTestWidthHandle(editor, mx, my, true);
        if (hit < 0)
            hit = HitTestDynamicHandle(editor, mx, my);
        return hit;
    }

    // One change of a point under the owner's lock, posted and shown.
    template <class Change> bool ChangePoint(YGraphEditor& editor, int32_t index, Change change)
    {
        {
            YSynchronizerLocker locked(lock);
            change(*this->GetPoint(index));
        }
        PostItem(changeEvent, index);
        editor.Invalidate();
        return true;
    }

    bool OnLeftPress(YGraphEditor& editor, int32_t mx, int32_t my)
    {
        draggedPoint = HitTestPoint(editor, mx, my);
        lastPosition = YPoint{mx, my};
        if (draggedPoint >= 0)
        {
            SetActive(draggedPoint);
            this->SetFlag(PointDragFlag, true);
            return true;
        }
        widthPoint = HitTestWidthHandle(editor, mx, my, true);
        if (widthPoint >= 0)
        {
            this->SetFlag(WidthDragFlag, true);
            SetActive(widthPoint);
            return true;
        }
        dynamicPoint = HitTestDynamicHandle(editor, mx, my);
        if (dynamicPoint >= 0)
        {
            this->SetFlag(DynamicDragFlag, true);
            SetActive(dynamicPoint);
            return true;
        }
        return false;
    }

    bool OnLeftRelease(YGraphEditor& editor)
    {
        bool handled = false;
        if (this->HasFlag(PendingFlag) || (activeIndex != nullptr && *activeIndex >= 0))
        {
            PostItem(changeEvent, this->HasFlag(PendingFlag) ? pendingIndex : *activeIndex);
            SetActive(-1);
            handled = true;
        }
        if ((this->GetFlags() & AnyDrag) != 0)
        {
            editor.Invalidate();
            handled = true;
        }
        this->SetFlag(AnyDrag, false);
        return handled;
    }

    bool OnRightRelease(YGraphEditor& editor, int32_t mx, int32_t my, bool inside)
    {
        if (!inside || rightPressedPoint < 0)
            return false;
        const int32_t pressed = rightPressedPoint;
        if (HitTestPoint(editor, mx, my) == pressed)
            PostItem(rightClickEvent, pressed);
        else if (HitTestWidthHandle(editor, mx, my, true) == pressed)
            ChangePoint(editor, pressed, [](Point& p) { YRelaxedStore(p.q, Point::DefaultWidth); });
        else if (HitTestDynamicHandle(editor, mx, my) == pressed)
            ChangePoint(editor, pressed, [](Point& p) { YRelaxedStore(p.dynamicGain, 0.0); });
        return true;
    }

    bool OnDoubleClick(YGraphEditor& editor, int32_t mx, int32_t my)
    {
        int32_t hit = HitTestPoint(editor, mx, my);
        if (hit >= 0)
            return ChangePoint(editor, hit, [](Point& p) { YRelaxedStore(p.enabled, !YRelaxedLoad(p.enabled)); });
        if ((hit = HitTestWidthHandle(editor, mx, my, true)) >= 0)
            return ChangePoint(editor, hit, [](Point& p) { YRelaxedStore(p.q, Point::DefaultWidth); });
        if ((hit = HitTestDynamicHandle(editor, mx, my)) >= 0)
            return ChangePoint(editor, hit, [](Point& p) { YRelaxedStore(p.dynamicGain, 0.0); });
        // Empty space: the nearest disabled point, in value units, comes back at the mouse.
        const double vx = this->mapping.ToValueX(mx), vy = this->mapping.ToValueY(my);
        int32_t nearest = -1;
        double best = 0.0;
        for (int32_t i = 0; i < this->PointCount(); ++i)
        {
            const Point& p = *this->GetPoint(i);
            if (p.enabled)
                continue;
            const double d = (p.x - vx) * (p.x - vx) + (p.y - vy) * (p.y - vy);
            if (nearest < 0 || d < best)
            {
                nearest = i;
                best = d;
            }
        }
        if (nearest < 0)
            return false;
        {
            YSynchronizerLocker locked(lock);
            Point& p = *this->GetPoint(nearest);
            p.ResetShape();
            YRelaxedStore(p.enabled, true);
            YRelaxedStore(p.x, vx);
            YRelaxedStore(p.y, vy);
        }
        draggedPoint = HitTestPoint(editor, mx, my);
        lastPosition = YPoint{mx, my};
        SetActive(draggedPoint);
        this->SetFlag(PointDragFlag, true);
        PostItem(changeEvent, nearest);
        editor.Invalidate();
        return true;
    }

    bool OnWheel(YGraphEditor& editor, const YControlEvent& event, int32_t mx, int32_t my,
                 bool inside)
    {
        if (!inside)
            return false;
        const int32_t index = HitTestPoint(editor, mx, my);
        Point* p = this->GetPoint(index);
        if (p == nullptr || !YPullPointHasQ(p->type))
            return false;
        const int64_t delta = event.extra;
        const int64_t steps =
            (delta >= 120 || delta <= -120) ? delta / 120 : (delta > 0) - (delta < 0);
        const double s = (event.modifiers & CtrlKey) != 0 ? 0.0005 : 0.025;
        {
            YSynchronizerLocker locked(lock);
            YRelaxedStore(p->q, std::clamp(YRelaxedLoad(p->q) + double(steps) * s, 0.0, 1.0));
            NotifyChange(true, index);
            this->ClampPoints();
        }
        editor.Invalidate();
        return true;
    }

    bool OnMove(YGraphEditor& editor, const YControlEvent& event, int32_t mx, int32_t my)
    {
        const bool ctrl = (event.modifiers & CtrlKey) != 0;
        const bool shift = (event.modifiers & ShiftKey) != 0;
        const bool alt = (event.modifiers & AltKey) != 0;
        const double s = ctrl ? 0.0005 : 0.005;
        if (this->HasFlag(PointDragFlag) && draggedPoint >= 0)
        {
            Point* p = this->GetPoint(draggedPoint);
            if (p == nullptr)
                return false;
            {
                YSynchronizerLocker locked(lock);
                if (!ctrl)
                {
                    if (!shift)
                        YRelaxedStore(p->x, this->mapping.ToValueX(mx));
                    if (!alt)
                        YRelaxedStore(p->y, this->mapping.ToValueY(my));
                }
                else
                {
                    if (!shift)
                        YRelaxedStore(p->x, YRelaxedLoad(p->x) + (mx - lastPosition.x) * 0.0005 *
                                                                     (this->xmax - this->xmin));
                    if (!alt)
                        YRelaxedStore(p->y, YRelaxedLoad(p->y) + (lastPosition.y - my) * 0.0005 *
                                                                     (this->ymax - this->ymin));
                }
                NotifyChange(true, draggedPoint);
                this->ClampPoints();
            }
            editor.Invalidate();
            lastPosition = YPoint{mx, my};
            return true;
        }
        const bool width = this->HasFlag(WidthDragFlag);
        const bool dynamic = !width && this->HasFlag(DynamicDragFlag);
        Point* p = this->GetPoint(width ? widthPoint : dynamicPoint);
        if ((!width && !dynamic) || p == nullptr)
        {
            lastPosition = YPoint{mx, my};
            return false;
        }
        const double side = this->HasFlag(LeftSideFlag) ? -1.0 : 1.0;
        {
            YSynchronizerLocker locked(lock);
            if (width)
            {
                const double d = (lastPosition.x - mx) * side;
                YRelaxedStore(p->q, std::clamp(YRelaxedLoad(p->q) - d * s, 0.0, 1.0));
            }
            else
            {
                const double d = (lastPosition.y - my) * side;
                const double g =
                    std::clamp((YRelaxedLoad(p->dynamicGain) + 24.0) / 48.0 - d * s, 0.0, 1.0);
                YRelaxedStore(p->dynamicGain, g * 48.0 - 24.0);
            }
            NotifyChange(true, width ? widthPoint : dynamicPoint);
            this->ClampPoints();
        }
        editor.Invalidate();
        // The pointer goes back to where the drag began, so that every step is relative.
        if ((mx != lastPosition.x || my != lastPosition.y) &&
            !editor.SetMousePosition(lastPosition))
            lastPosition = YPoint{mx, my};
        return true;
    }
};

template <class List> void YPullPointGraph<List>::Paint(YGraphEditor& editor, YDrawer& drawer)
{
    if (this->PointCount() == 0)
        return;
    const YRectangle savedClip = drawer.GetClipRectangle();
    const YRectangle& overlay = editor.GetOverlayArea();
    drawer.SetClipRectangle(YRectangle{
        std::max(savedClip.left, overlay.left), std::max(savedClip.top, overlay.top),
        std::min(savedClip.right, overlay.right), std::min(savedClip.bottom, overlay.bottom)});
    const YColor base = this->GetColor(drawer).Inverted();
    const int32_t stateAlpha = drawer.GetStateAlpha();
    const int32_t disabledAlpha = (stateAlpha * 51) >> 8;
    {
        YSynchronizerLocker locked(lock);
        YFont* font = drawer.GetFont(3);
        for (int32_t i = this->PointCount() - 1; i >= 0; --i)
        {
            // The owner's processing and host write the fields meanwhile: the point is drawn
            // from one relaxed read of each field it shows.
            const Point& live = *this->GetPoint(i);
            Point p;
            p.x = YRelaxedLoad(live.x);
            p.y = YRelaxedLoad(live.y);
            p.enabled = YRelaxedLoad(live.enabled);
            p.q = YRelaxedLoad(live.q);
            p.type = YRelaxedLoad(live.type);
            p.dynamicGain = YRelaxedLoad(live.dynamicGain);
            YBitmap* icon = i < YPullPointIconCount ? YPullPointIcons[i] : nullptr;
            if (icon != nullptr && icon->IsEmpty())
                icon = nullptr;
            const int32_t r = icon != nullptr ? icon->GetWidth() / 2 : 5;
            hitRadius = r;
            const int32_t a = p.enabled ? stateAlpha : disabledAlpha;
            int32_t px = 0, py = 0;
            if (!YGraphPixel::Round(this->mapping.ToPixelX(p.x), px) ||
                !YGraphPixel::Round(this->mapping.ToPixelY(p.y), py))
                continue;
            const int32_t e = WidthExtent(p, r);
            const double d = (p.dynamicGain + 24.0) / 48.0;
            const bool both = this->HasFlag(DynamicAboveFlag | DynamicBelowFlag);
            bool above = this->HasFlag(DynamicAboveFlag), below = this->HasFlag(DynamicBelowFlag);
            int32_t top = 0, bottom = 0;
            if (!both)
            {
                const int32_t g = RoundHalfUp(d * 40.0 + r + 10);
                top = py - g;
                bottom = py + g;
            }
            else if (std::fabs(d - 0.5) < 0.001)
            {
                top = py - (r + 10);
                bottom = py + (r + 10);
            }
            else if (d >= 0.5)
            {
                below = false;
                top = py - RoundHalfUp((d - 0.5) * 80.0 + r + 10);
            }
            else
            {
                above = false;
                bottom = py + RoundHalfUp(r + 50 - d * 80.0);
            }
            const YColor colour =
                (i < YPullPointColorCount && YPullPointColors[i].alpha != 0 ? YPullPointColors[i]
                                                                            : base)
                    .WithAlphaScaled((a * 221) >> 8);
            if (p.enabled)
            {
                if (YPullPointHasQ(p.type))
                {
                    drawer.FillRectangle(YRectangle{px - e + 1, py - 1, px - r, py + 1}, colour,
                                         YColorOp::Alphablend);
                    drawer.FillRectangle(YRectangle{px + r, py - 1, px + e - 1, py + 1}, colour,
                                         YColorOp::Alphablend);
                    drawer.FillRectangle(YRectangle{px - e - 1, py - 3, px - e + 1, py + 3}, colour,
                                         YColorOp::Alphablend);
                    drawer.FillRectangle(YRectangle{px + e - 1, py - 3, px + e + 1, py + 3}, colour,
                                         YColorOp::Alphablend);
                }
                if (this->HasFlag(DynamicShownFlag) && YPullPointHasGain(p.type))
                {
                    if (above)
                    {
                        drawer.FillRectangle(YRectangle{px - 1, top + 1, px + 1, py - r}, colour,
                                             YColorOp::Alphablend);
                        drawer.FillRectangle(YRectangle{px - 3, top - 1, px + 3, top + 1}, colour,
                                             YColorOp::Alphablend);
                    }
                    if (below)
                    {
                        drawer.FillRectangle(YRectangle{px - 1, py + r, px + 1, bottom - 1}, colour,
                                             YColorOp::Alphablend);
                        drawer.FillRectangle(YRectangle{px - 3, bottom - 1, px + 3, bottom + 1},
                                             colour, YColorOp::Alphablend);
                    }
                }
            }
            if (icon == nullptr)
            {
                drawer.FillCircle(YPoint{px, py}, r, colour, YColorOp::Alphablend);
                drawer.AlignedTextOut(
                    font, YRectangle{px - r, py - r, px + r, py + r}, YString::FromInteger(i + 1),
                    0x19, YColor::FromRGBA(255, 255, 255, uint8_t(a)), YColorOp::Alphablend);
            }
            else
            {
                const int32_t w = icon->GetWidth(), h = icon->GetHeight();
                const int32_t left = px - w / 2, topLeft = py - h / 2;
                drawer.BitBlt(YRectangle{left, topLeft, left + w - 1, topLeft + h - 1}, icon,
                              YPoint{0, 0}, uint8_t(a), YColorOp::Alphablend);
            }
        }
        const Point* shown = nullptr;
        if (this->HasFlag(PointDragFlag) && (shown = this->GetPoint(draggedPoint)) != nullptr)
        {
            editor.SetInfoText(textFunction != nullptr
                                   ? textFunction(*this, *shown)
                                   : editor.FormatPoint(YPointF{YRelaxedLoad(shown->x),
                                                                YRelaxedLoad(shown->y)}),
                               YColor{});
        }
        else if (this->HasFlag(WidthDragFlag) && (shown = this->GetPoint(widthPoint)) != nullptr)
            editor.SetInfoText(shown->GetQText(), YColor{});
        else if (this->HasFlag(DynamicDragFlag) &&
                 (shown = this->GetPoint(dynamicPoint)) != nullptr)
            editor.SetInfoText(shown->GetDynamicGainText(), YColor{});
    }
    drawer.SetClipRectangle(savedClip);
}
