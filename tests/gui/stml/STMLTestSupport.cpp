/*
 * Turns a tree of document items into one compact string, so a test can compare a whole structure
 * at once. DumpItems joins the items of a container, and Dump picks the format of an item by its
 * dynamic type; the two call each other down through cells and through objects placed in paragraph
 * runs. Optional fields are collected in a stream of their own, each with a space in front, and
 * Fields then turns that stream into a parenthesised list.
 */
#include "tests/gui/stml/STMLTestSupport.h"

#include <sstream>

namespace
{
std::string SizeText(const YSTMLSize& size)
{
    // 35 percent gives "35%", a named size 3 gives "n3" and other kinds give the bare number, so
    // the kinds stay distinct in a dump.
    switch (size.kind)
    {
    case YSTMLSize::Percent:
        return std::to_string(size.value) + "%";
    case YSTMLSize::Named:
        return "n" + std::to_string(size.named);
    default:
        return std::to_string(size.value);
    }
}

void ItemFields(std::ostringstream& out, const YSTMLItem& item)
{
    // Every piece must start with a space, because Fields cuts off the first character of the
    // collected text.
    if (item.invert != 0)
        out << " invert";
    if (item.fillAlpha != 0)
        out << " fa" << int(item.fillAlpha);
    if (item.fill.alpha != 0)
        out << " fill=" << RecordingDrawer::Hex(item.fill);
}

void ObjectFields(std::ostringstream& out, const YSTMLObject& object, const YSTMLSize& width)
{
    // The caller passes the width its type has when none is given: a line passes 100 percent, so
    // there "w100%" is left out and "w50%" is shown.
    if (!(object.widthSpec == width))
        out << " w" << SizeText(object.widthSpec);
    if (!(object.heightSpec == YSTMLSize{}))
        out << " h" << SizeText(object.heightSpec);
    if (object.align != YSTMLObject::Left)
        out << " align" << object.align;
    if (object.valign != YSTMLObject::Center)
        out << " valign" << object.valign;
}

// The fields of a parenthesised list without its leading space, or nothing.
std::string Fields(const std::ostringstream& out)
{
    std::string text = out.str();
    // The test for empty text is needed because substr(1) throws on an empty string. " h20 b1"
    // becomes "(h20 b1)".
    return text.empty() ? "" : "(" + text.substr(1) + ")";
}

void DumpRun(std::ostringstream& out, const YSTMLRun& run)
{
    // An object in a run is dumped without quotes, which sets it apart from text. Font and colour
    // -1 and alpha 255 count as not set and are left out.
    if (run.object != nullptr)
        out << Dump(*run.object);
    else
        out << "'" << Ascii(run.text) << "'";
    if (run.font != -1)
        out << " f" << run.font;
    if (run.color != -1)
        out << " c" << run.color;
    if (run.alpha != 255)
        out << " a" << int(run.alpha);
    if (run.inverted != 0)
        out << " i";
}
} // namespace

std::string DumpItems(const YSTMLContainer& container)
{
    std::string text;
    for (const YSTMLItem* item : container.items)
        text += (text.empty() ? "" : " ") + Dump(*item);
    return text;
}

std::string Dump(const YSTMLItem& item)
{
    std::ostringstream out;
    if (const auto* p = dynamic_cast<const YSTMLParagraph*>(&item))
    {
        // The alignment indexes the four letters, so it must be 0 to 3; 3 on a single-line
        // paragraph gives "p:J1".
        out << "p:"
            << "LCRJ"[p->GetAlignment()] << (p->IsSingleLine() ? "1" : "");
        std::ostringstream fields;
        ItemFields(fields, *p);
        out << Fields(fields) << "{";
        for (int32_t i = 0; i < p->runs.Count(); ++i)
        {
            if (i > 0)
                out << "|";
            DumpRun(out, *p->runs[i]);
        }
        out << "}";
    }
    else if (const auto* row = dynamic_cast<const YSTMLTableRow*>(&item))
    {
        std::ostringstream fields;
        if (!(row->heightSpec == YSTMLSize{}))
            fields << " h" << SizeText(row->heightSpec);
        if (row->padding != 0)
            fields << " pad" << row->padding;
        if (row->cellSpaces != 0)
            fields << " cs" << row->cellSpaces;
        if (row->border != 0)
            fields << " b" << row->border;
        if (row->borderAlpha != 255)
            fields << " ba" << int(row->borderAlpha);
        ItemFields(fields, *row);
        out << "tr" << Fields(fields) << "{";
        for (int32_t i = 0; i < row->cells.Count(); ++i)
            out << (i > 0 ? " " : "") << Dump(*row->cells[i]);
        out << "}";
    }
    else if (const auto* cell = dynamic_cast<const YSTMLTableCell*>(&item))
    {
        std::ostringstream fields;
        // A cell's unmarked width is 0 percent, not the empty size the row compares its height
        // with.
        if (!(cell->widthSpec == YSTMLSize{YSTMLSize::Percent, 0, 0}))
            fields << " w" << SizeText(cell->widthSpec);
        if (cell->autosize != 0)
            fields << " auto";
        if (cell->valign != 0)
            fields << " valign" << cell->valign;
        // The value left out is 2 here but 0 for a row, so "pad0" can appear on a cell and never
        // on a row.
        if (cell->padding != 2)
            fields << " pad" << cell->padding;
        if (cell->border != 0)
            fields << " b" << cell->border;
        if (cell->borderAlpha != 255)
            fields << " ba" << int(cell->borderAlpha);
        ItemFields(fields, *cell);
        out << "td" << Fields(fields) << "{" << DumpItems(*cell) << "}";
    }
    else if (const auto* image = dynamic_cast<const YSTMLImage*>(&item))
    {
        std::ostringstream fields;
        const char* kinds[] = {"number", "icon", "bitmap"};
        // The range check protects the array index. Kind 1 with number 44 gives "icon 44"; a kind
        // outside 0 to 2 gives "none" and drops the number.
        if (image->kind >= 0 && image->kind <= 2)
            fields << " " << kinds[image->kind] << " " << image->number;
        else
            fields << " none";
        ObjectFields(fields, *image, YSTMLSize{});
        out << "img" << Fields(fields);
    }
    else if (const auto* line = dynamic_cast<const YSTMLLine*>(&item))
    {
        std::ostringstream fields;
        ObjectFields(fields, *line, YSTMLSize{YSTMLSize::Percent, 100, 0});
        if (line->size != 1)
            fields << " size" << line->size;
        if (line->color != 1)
            fields << " c" << line->color;
        if (line->alpha != 200)
            fields << " a" << line->alpha;
        if (line->hspace != 6)
            fields << " hs" << line->hspace;
        if (line->vspace != 6)
            fields << " vs" << line->vspace;
        out << "hline" << Fields(fields);
    }
    else if (const auto* rectangle = dynamic_cast<const YSTMLRectangle*>(&item))
    {
        std::ostringstream fields;
        ObjectFields(fields, *rectangle, YSTMLSize{});
        // The colour is written unconditionally, so a rectangle always has its parentheses; a
        // frame shows only when its colour is not fully transparent.
        fields << " " << RecordingDrawer::Hex(rectangle->color);
        if (rectangle->borderColor.alpha != 0)
            fields << " frame " << RecordingDrawer::Hex(rectangle->borderColor);
        out << "rect" << Fields(fields);
    }
    else if (const auto* indicator = dynamic_cast<const YSTMLIndicator*>(&item))
    {
        std::ostringstream fields;
        ObjectFields(fields, *indicator, YSTMLSize{});
        fields << " " << indicator->min << ".." << indicator->max << " v" << indicator->value
               << " m" << indicator->middle;
        out << "ind" << Fields(fields);
    }
    else if (const auto* container = dynamic_cast<const YSTMLContainer*>(&item))
    {
        // This cast has to stay after the one for cells, since a cell is a container too and would
        // otherwise lose its "td" and its fields.
        out << "container{" << DumpItems(*container) << "}";
    }
    else
    {
        // A type without a branch above ends up here, so two such items look the same in a dump.
        out << "?";
    }
    return out.str();
}
