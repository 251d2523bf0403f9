#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/YColor.h"
#include "foundation/YString.h"
#include "gui/YStyle.h"
#include "gui/drawing/YDrawer.h"
#include "gui/drawing/YDrawerToYBitmap.h"
#include "gui/images/YAlphaMask.h"
#include "gui/images/YBitmap.h"
#include "gui/stml/YSTML.h"
#include "gui/stml/YSTMLObject.h"
#include "gui/stml/YSTMLParagraph.h"
#include "gui/stml/YSTMLTable.h"
#include "tests/foundation/TestStrings.h"
#include "tests/gui/FontTestSupport.h"

// A fake font that remembers which character each glyph mask shows, so that
// a log of drawn masks can name the characters.
class NamingFont : public FakeFont
{
public:
    NamingFont(int32_t width, int32_t blank, int32_t lineHeight, int32_t ascent)
        : FakeFont(lineHeight, ascent)
    {
        advance = width;
        blankAdvance = blank;
        maskLeft = 0;
        maskTop = 0;
        maskWidth = 1;
        maskHeight = 1;
    }
    void RenderGlyph(uint32_t character, YGlyph* glyph) override
    {
        FakeFont::RenderGlyph(character, glyph);
        if (glyph->mask != nullptr)
            characters[glyph->mask] = char(character);
    }
    std::map<const YAlphaMask*, char> characters;
};

// The resources a document asks for. Fonts: "normal" (0, also for -1)
// advances 6 per character and 3 per blank, line height 10, ascent 8; "bold"
// (1) 7 and 3 on the same line; "large1" (4) 8 and 4, line height 16, ascent
// 12; others as "normal". Colours: "text" black, "shape" grey 128,
// "highlight" blue, "light" 224, "dark" 64, "red", "green" and "blue" pure.
// Icons 0 ("left") 9 x 9, 44 to 46 (bullets) 5, 6 and 7 pixels square, "ok"
// 12 x 10. "MaxStdIconSizeX" is 16, other sizes 0. Pictures at full alpha.
template <class Base> class StyledResources : public Base
{
public:
    StyledResources()
    {
        for (int32_t i = 0; i < YStdFontCount; ++i)
            fonts.push_back(std::make_unique<NamingFont>(6, 3, 10, 8));
        fonts[YStdFontBold] = std::make_unique<NamingFont>(7, 3, 10, 8);
        fonts[YStdFontLarge1] = std::make_unique<NamingFont>(8, 4, 16, 12);
        colors = {YColor::FromRGBA(0, 0, 0, 255),    YColor::FromRGBA(128, 128, 128, 255),
                  YColor::FromRGBA(0, 0, 255, 255),  YColor::FromRGBA(224, 224, 224, 255),
                  YColor::FromRGBA(64, 64, 64, 255), YColor::FromRGBA(255, 0, 0, 255),
                  YColor::FromRGBA(0, 255, 0, 255),  YColor::FromRGBA(0, 0, 255, 255)};
        AddIcon(YStdIconLeft, 9, 9);
        AddIcon(YStdIconBullet1, 5, 5);
        AddIcon(YStdIconBullet2, 6, 6);
        AddIcon(YStdIconBullet3, 7, 7);
        AddIcon(YStdIconOk, 12, 10);
        sizes[YStyleSizeMaxStdIconSizeX] = 16;
    }

    void AddIcon(int32_t id, int32_t width, int32_t height)
    {
        auto bitmap = std::make_unique<YBitmap>();
        bitmap->Create(YSize{width, height});
        icons[id] = std::move(bitmap);
    }
    // The fonts' advances and metrics, before any glyph is drawn.
    void SetFont(int32_t id, int32_t width, int32_t blank, int32_t lineHeight = 10,
                 int32_t ascent = 8)
    {
        fonts[id] = std::make_unique<NamingFont>(width, blank, lineHeight, ascent);
    }

    YFont* GetFont(int32_t id) const override
    {
        if (id < 0 || id >= int32_t(fonts.size()))
            id = 0;
        return fonts[id].get();
    }
    YColor GetColor(int32_t id) const override
    {
        return id >= 0 && id < int32_t(colors.size()) ? colors[id] : colors[0];
    }
    YBitmap* GetIcon(int32_t id) const override
    {
        auto found = icons.find(id);
        return found != icons.end() ? found->second.get() : nullptr;
    }
    YBitmap* GetBitmap(int32_t id) const override
    {
        auto found = bitmaps.find(id);
        return found != bitmaps.end() ? found->second.get() : nullptr;
    }
    int32_t GetSize(int32_t id) const override
    {
        auto found = sizes.find(id);
        return found != sizes.end() ? found->second : 0;
    }
    int32_t GetStateAlpha() const override { return 255; }
    int32_t ScaleX(int32_t value) const override { return value * scale; }
    int32_t ScaleY(int32_t value) const override { return value * scale; }

    std::vector<std::unique_ptr<NamingFont>> fonts;
    std::vector<YColor> colors;
    std::map<int32_t, std::unique_ptr<YBitmap>> icons;
    std::map<int32_t, std::unique_ptr<YBitmap>> bitmaps;
    std::map<int32_t, int32_t> sizes;
    int32_t scale = 1;
};

// The resources, and a log of what a document draws, one line per call:
// "text A 6,0 000000FF" (a glyph mask: its character and left-top corner),
// "fill 0,0,9,9 FF0000FF", "gradient 0,0,9,4 000000FF>101010FF" (vertical),
// "frame 0,0,9,9 000000FF", "image 0,0,4,4 5x5 255"; a colour operation
// other than Alphablend is appended as " op<n>".
class RecordingDrawer : public StyledResources<YDrawer>
{
public:
    void FillRectangle(YRectangle r, const YColor& colour, YColorOp op) override
    {
        Log("fill", r, Hex(colour), op);
    }
    void FillRectangleGradient(YRectangle r, const YColor& first, const YColor& last,
                               int32_t direction, YColorOp op) override
    {
        Log(direction == 2 ? "gradient" : "hgradient", r, Hex(first) + ">" + Hex(last), op);
    }
    void Rectangle(YRectangle r, const YColor& colour, YColorOp op) override
    {
        Log("frame", r, Hex(colour), op);
    }
    void AlphaMask(YRectangle r, YAlphaMask* mask, YPoint, const YColor& colour,
                   YColorOp op) override
    {
        char c = '?';
        for (const auto& font : fonts)
        {
            auto found = font->characters.find(mask);
            if (found != font->characters.end())
                c = found->second;
        }
        std::ostringstream line;
        line << "text " << c << " " << r.left << "," << r.top << " " << Hex(colour) << Op(op);
        calls.push_back(line.str());
    }
    void StretchBlt(YRectangle r, YBitmap* source, YRectangle, uint8_t alpha, YColorOp op) override
    {
        Log("image", r,
            std::to_string(source->GetWidth()) + "x" + std::to_string(source->GetHeight()) + " " +
                std::to_string(alpha),
            op);
    }

    static std::string Hex(const YColor& c) { return Ascii(c.ToText()); }

    // The calls of one kind only ("text", "fill", ...).
    std::vector<std::string> Only(const std::string& kind) const
    {
        std::vector<std::string> kept;
        for (const std::string& call : calls)
        {
            if (call.compare(0, kind.size() + 1, kind + " ") == 0)
                kept.push_back(call);
        }
        return kept;
    }

    std::vector<std::string> calls;

private:
    static std::string Op(YColorOp op)
    {
        return op == YColorOp::Alphablend ? "" : " op" + std::to_string(int32_t(op));
    }
    void Log(const char* kind, const YRectangle& r, const std::string& what, YColorOp op)
    {
        std::ostringstream line;
        line << kind << " " << r.left << "," << r.top << "," << r.right << "," << r.bottom << " "
             << what << Op(op);
        calls.push_back(line.str());
    }
};

// The resources on a drawer that paints into a bitmap.
class PixelDrawer : public StyledResources<YDrawerToYBitmap>
{
public:
    PixelDrawer(int32_t width, int32_t height, YColor background)
    {
        target.Create(YSize{width, height});
        for (int32_t i = 0; i < width * height; ++i)
            target.GetPixels()[i] = background;
        SetTargetBitmap(&target);
    }
    YBitmap target;
};

// A context of the drawer, default font 0, default colour black.
inline YSTMLContext ContextOf(const YSTML* document, YDrawer& drawer)
{
    return YSTMLContext(document, drawer, 0, YColor::FromRGBA(0, 0, 0, 255));
}

// A document built from the mark-up.
inline std::unique_ptr<YSTML> Parsed(const char* markup, bool singleLine = false)
{
    auto document = std::make_unique<YSTML>(singleLine);
    document->SetText(YString::FromAnsi(markup));
    return document;
}

// A short structural dump of an item tree, written from the tree:
//   p:J{'A' f1|'B'}       a paragraph (alignment L, C, R or J, "1" when
//                         single-line) and its runs with their font (f),
//                         colour (c), alpha (a) and inversion (i) when set
//   tr(...){td(...){...}} a row and its cells with the fields that differ from
//                         their defaults
//   img(icon 44) hline(...) rect(...) ind(...)
// Item fields show as "invert", "fa80" (fill alpha) and "fill=RRGGBBAA".
std::string Dump(const YSTMLItem& item);
// The dump of a document's items, separated by spaces.
std::string DumpItems(const YSTMLContainer& container);
