#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/YContent.h"
#include "gui/drawing/YDrawer.h"
#include "gui/fonts/YFont.h"
#include "gui/images/YBitmap.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/FontTestSupport.h"

// A drawer with fixed resources that records what contents draw. Fonts are fake fonts
// of 5-pixel characters and blanks, 10 pixels a line (font 1 has 7-pixel characters);
// the sizes 2 to 5 (space across and down, border across and down) are 3, 4, 5 and 6;
// standard icon n is n wide and 2n high, standard bitmap n is 10 + n wide and 10 high;
// colour n is (n, 10 n, 200, 255 - n).
class ContentDrawer : public YDrawer
{
public:
    ContentDrawer() { fonts[1].advance = 7; }

    struct Text
    {
        YRectangle rectangle;
        std::string text;
        uint8_t flags;
        YColor colour;
        const YFont* font;
    };
    struct Blit
    {
        YRectangle rectangle;
        const YBitmap* bitmap;
        uint8_t layout;
        uint8_t alpha;
        // The pixels as they were when drawn (the bitmap may be a temporary one).
        std::vector<YColor> pixels;
    };

    YFont* GetFont(int32_t id) const override { return &fonts[id < 0 || id > 1 ? 0 : id]; }
    int32_t GetSize(int32_t id) const override
    {
        auto found = sizes.find(id);
        return found != sizes.end() ? found->second : 0;
    }
    YBitmap* GetIcon(int32_t id) const override { return Picture(id, id, 2 * id); }
    YBitmap* GetBitmap(int32_t id) const override { return Picture(1000 + id, 10 + id, 10); }
    YColor GetColor(int32_t id) const override
    {
        colours.push_back(id);
        return StdColour(id);
    }
    static YColor StdColour(int32_t id)
    {
        return YColor{uint8_t(id), uint8_t(10 * id), 200, uint8_t(255 - id)};
    }
    int32_t GetStateAlpha() const override { return stateAlpha; }
    YRectangle GetClipRectangle() const override { return clip; }
    void SetClipRectangle(const YRectangle& rectangle) override { clip = rectangle; }
    void AlignedTextOut(YFont* font, YRectangle rectangle, const YString& text, uint8_t flags,
                        const YColor& colour, YColorOp) override
    {
        texts.push_back(Text{rectangle, Ascii(text), flags, colour, font});
        clipsWhileDrawing.push_back(clip);
    }
    void AlignedBitBlt(YRectangle destination, YBitmap* source, YRectangle, uint8_t layout,
                       uint8_t alpha, YColorOp) override
    {
        std::vector<YColor> pixels;
        if (source != nullptr)
            pixels.assign(source->GetPixels(),
                          source->GetPixels() + int64_t{source->GetWidth()} * source->GetHeight());
        blits.push_back(Blit{destination, source, layout, alpha, std::move(pixels)});
        clipsWhileDrawing.push_back(clip);
    }

    struct Fill
    {
        std::string kind; // "rectangle", "round", "gradient" or "line"
        YRectangle rectangle;
        YColor colour;
        YColor last;
        int32_t extra; // the radius, the gradient's direction
    };
    void FillRectangle(YRectangle rectangle, const YColor& colour, YColorOp) override
    {
        fills.push_back(Fill{"rectangle", rectangle, colour, {}, 0});
    }
    void FillRoundRectangle(YRectangle rectangle, int32_t radius, const YColor& colour,
                            YColorOp) override
    {
        fills.push_back(Fill{"round", rectangle, colour, {}, radius});
    }
    void FillRectangleGradient(YRectangle rectangle, const YColor& first, const YColor& last,
                               int32_t direction, YColorOp) override
    {
        fills.push_back(Fill{"gradient", rectangle, first, last, direction});
    }
    void MoveTo(const YPoint& point) override { penAt = point; }
    void LineTo(const YPoint& point, const YColor& colour, YColorOp) override
    {
        fills.push_back(
            Fill{"line", YRectangle{penAt.x, penAt.y, point.x, point.y}, colour, {}, 0});
        penAt = point;
    }

    // The picture of an icon or bitmap number, made on first use.
    YBitmap* Picture(int32_t key, int32_t width, int32_t height) const
    {
        if (width < 1 || height < 1)
            return nullptr;
        auto& slot = pictures[key];
        if (!slot)
            slot = std::make_unique<YBitmap>(YSize{width, height});
        return slot.get();
    }

    mutable FakeFont fonts[2];
    std::map<int32_t, int32_t> sizes{{2, 3}, {3, 4}, {4, 5}, {5, 6}};
    int32_t stateAlpha = 255;
    YRectangle clip{-1000, -1000, 1000, 1000};
    mutable std::vector<int32_t> colours;
    std::vector<Text> texts;
    std::vector<Blit> blits;
    std::vector<YRectangle> clipsWhileDrawing;
    std::vector<Fill> fills;
    YPoint penAt{};
    mutable std::map<int32_t, std::unique_ptr<YBitmap>> pictures;
};
