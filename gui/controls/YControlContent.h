#pragma once

#include "foundation/YContent.h"
#include "foundation/YSynchronizer.h"
#include "gui/controls/YControl.h"

class YDrawer;

// The base of the controls that show one content (statics, buttons, check boxes and the
// value controls): the content handle under a lock of its own, and the minimal size,
// plastic size and painting answered from it.
class YControlContent : public YControl
{
public:
    // The control shares the content (a null handle shows nothing).
    YControlContent(YControl* parent, const YString& name, const YContent& content);
    ~YControlContent() override;

    // The control's attributes, then the content description of the same element.
    void LoadFromXml(YXMLItem& element) override;
    // The content's minimal size measured with the control's drawer; while the control
    // is plastic, its least width and height.
    void GetMinimalSize(int32_t& width, int32_t& height) override;
    // Axis 1: the width for the height; else the height for the width.
    int32_t ComputePlasticSize(int32_t axis, int32_t size) override;
    // A selected control is filled with the inverted shape colour; else the window's
    // background bitmap or the style's drawing.
    void DrawBackground(YDrawer& drawer) override;
    // The content into the client rectangle (moved by the style while pressed).
    void Paint(YDrawer& drawer) override;

    // Called on the content after it was replaced; nothing here.
    virtual void PrepareContent(YContent& content);
    // A new handle to the content shown.
    virtual YContent GetContent();
    // The handle itself, for changing the content in place.
    YContent& GetContentHolder() noexcept { return m_content; }

    // Shows the content and repaints.
    void SetContent(const YContent& content);
    // The same without the tree lock and without repainting.
    void ReplaceContent(const YContent& content);

    // A content's minimal size measured with the drawer of the control's renderer, for a
    // control that draws a content it does not hold; 0 by 0 without a renderer or content.
    static void MeasureContent(YControl* control, const YContent& content, int32_t& width,
                               int32_t& height);

protected:
    // A drawer of the control's renderer for measuring, handed back at the end of the
    // scope; none without a renderer.
    class MeasuringDrawer
    {
    public:
        explicit MeasuringDrawer(YControl* control);
        ~MeasuringDrawer();
        MeasuringDrawer(const MeasuringDrawer&) = delete;
        MeasuringDrawer& operator=(const MeasuringDrawer&) = delete;
        YDrawer* Get() const noexcept { return m_drawer; }

    private:
        YControl* m_control;
        YDrawer* m_drawer = nullptr;
    };

    // Whether the content shows anything: an embedded part, a document, an image or a
    // non-empty text.
    static bool ShowsSomething(const YContent& content);

    YContent m_content;
    YLock m_contentLock;
};
