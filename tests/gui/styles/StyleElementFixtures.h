#pragma once

#include <memory>
#include <string>

#include "gui/drawing/YRenderer.h"
#include "gui/styles/YStyleElement.h"
#include "services/YXMLItem.h"
#include "tests/gui/styles/StyleDefinitions.h"
#include "tests/gui/styles/StyleFixtures.h"

// The element readers' world: a base style loaded from the small definition
// with the test's pictures and main colours, a renderer that counts the
// bitmaps it is told of, and definition items written as XML text.

// A renderer that writes down the bitmaps whose pixels changed.
class CountingRenderer : public YRenderer_YBitmap
{
public:
    CountingRenderer() : YRenderer_YBitmap(nullptr) {}
    void UpdateBitmap(YBitmap* bitmap) override
    {
        ++updates;
        last = bitmap;
    }
    int updates = 0;
    YBitmap* last = nullptr;
};

class ElementStyle : public TestBaseStyle
{
public:
    // Takes the renderer over.
    CountingRenderer* GiveRenderer()
    {
        auto* renderer = new CountingRenderer;
        SetRenderer(renderer);
        return renderer;
    }
};

// The item of the XML text (its root element).
inline std::unique_ptr<YXMLItem> Xml(const std::string& text)
{
    BytesStream stream(Bytes(text.begin(), text.end()));
    auto item = std::make_unique<YXMLItem>();
    item->ReadFromStream(stream);
    return item;
}

// Loads the small definition with the pictures added by the change and the
// four main colours given (as definition text).
template <class Change>
void LoadElementStyle(TestBaseStyle& style, Change change,
                      const char* const mainColors[4] = nullptr)
{
    DefinitionBuilder definition = SmallDefinition();
    change(definition);
    if (mainColors != nullptr)
        for (int32_t i = 0; i < 4; ++i)
            definition.Root().SetAttribute(YString::Concat("maincolor", YString::FromInteger(i)),
                                           YString::FromAnsi(mainColors[i]));
    BytesStream stream(definition.Build());
    style.LoadBinary(stream);
    style.LoadDefinition(nullptr);
}
