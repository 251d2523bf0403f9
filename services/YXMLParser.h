#pragma once

#include <cstdint>

#include "services/YMLParser.h"
#include "services/YXMLItem.h"

namespace YLibraryInternals
{
// Fills a settings tree from markup: the first element names the root item, each
// further element becomes a sub item of the element open around it, and the
// closing of the root ends the parse. Text is trimmed, and the pieces of one
// element are joined by one space.
class YXMLParser final : public YMLParser<YAttribute, YList<YAttribute, 2>>
{
public:
    // Deeper documents are refused: destroying, copying and writing trees recurse
    // once per level.
    static constexpr int32_t MaxDepth = YXMLItem::MaxReadDepth;

    explicit YXMLParser(YXMLItem& root) noexcept : m_root(&root) {}

    bool OnElement(const YString& name, YList<YAttribute, 2>& attributes, bool closing) override;
    bool OnText(const YString& text) override;

    // Whether an element (the root at least) is still open.
    bool IsElementOpen() const noexcept { return m_current != nullptr; }

private:
    YXMLItem* m_root;
    YXMLItem* m_current = nullptr;
    int32_t m_depth = 0;
};
} // namespace YLibraryInternals
