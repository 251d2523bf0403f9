/*
 * Edits one colour through several linked controls and keeps them in step. A tracker writes into
 * the channel or component array first; its handler then builds a colour from the arrays and
 * passes it to SetColor, where the palette, the field, the hex edit, paste and presets end up too.
 * SetColor brings the arrays, the trackers, the hex text and, if asked, the field in line, but
 * tells no listener. The user handlers therefore call PostChange after it, once their own write
 * lock is released. The select button at the end runs such an editor in a modal window and copies
 * its colour on each change.
 */
#include "gui/controls/YColorEditor.h"

#include <algorithm>

#include "foundation/YContentMeasuring.h"
#include "foundation/YEventProcessor.h"
#include "foundation/YException.h"
#include "foundation/YMemoryBlock.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YBitmapContentObject.h"
#include "gui/controls/YControlInternal.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YStatic.h"
#include "gui/controls/YValueControls.h"
#include "gui/controls/YWindow.h"
#include "gui/drawing/YDrawer.h"
#include "gui/layouts/YLayoutGrid.h"
#include "gui/layouts/YLayoutSide.h"
#include "services/YClipboard.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"

namespace
{
const char* const ColorKey = "color";
const char* const ClipboardFormat = "KorvantaColor";
const char* const ChannelNames[4] = {"Red", "Green", "Blue", "Alpha"};
const char* const ComponentNames[3] = {"Hue", "Saturation", "Value"};

// The ints stay within 0 to 255, because SetColor stores bytes in them and the trackers' numbers
// are made with those limits. The casts therefore lose nothing; a 256 would turn into 0.
YColor ChannelColor(const int (&channels)[4]) noexcept
{
    return YColor::FromRGBA(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                            static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[3]));
}

} // namespace

// Returns a reference to the whole array, not a pointer, so a range-for loop knows its sixteen
// entries. The array is built on the first call and lives until the program ends.
const YColor (&YColorEditor::Palette())[16]
{
    static const YColor palette[16] = {
        YColor::FromRGBA(128, 128, 128, 255), YColor::FromRGBA(255, 0, 0, 255),
        YColor::FromRGBA(255, 255, 0, 255),   YColor::FromRGBA(0, 255, 0, 255),
        YColor::FromRGBA(0, 255, 255, 255),   YColor::FromRGBA(0, 0, 255, 255),
        YColor::FromRGBA(255, 0, 255, 255),   YColor::FromRGBA(255, 255, 255, 255),
        YColor::FromRGBA(0, 0, 0, 255),       YColor::FromRGBA(128, 0, 0, 255),
        YColor::FromRGBA(128, 128, 0, 255),   YColor::FromRGBA(0, 128, 0, 255),
        YColor::FromRGBA(0, 128, 128, 255),   YColor::FromRGBA(0, 0, 128, 255),
        YColor::FromRGBA(128, 0, 128, 255),   YColor::FromRGBA(64, 64, 64, 255),
    };
    return palette;
}

YColorEditor::YColorEditor(YControl* parent, const YString& name,
                           const YValueHolder<YColor>& colour)
    : YPanel(parent, name, true), m_colour(colour)
{
    // Each number is bound to an array element, so moving a tracker changes m_channels or
    // m_components directly, before any handler runs.
    for (int32_t i = 0; i < 4; ++i)
        m_channelValues[i] =
            std::make_unique<Number>(Number::Reference::Bind(m_channels[i]), 0, 255);
    for (int32_t i = 0; i < 3; ++i)
        m_componentValues[i] =
            std::make_unique<Number>(Number::Reference::Bind(m_components[i]), 0, 255);
    Flags().SetTabStop(false);
    // With this flag off, RestoreState stops after the panel's part; an owner who wants the stored
    // colour read back must turn it on.
    Flags().SetSaveSubControlState(false);

    const struct
    {
        const char* name;
        int32_t icon;
        void (YColorEditor::*handler)(const YCaptionButtonClickParams&);
    } captionButtons[] = {{"copy", 36, &YColorEditor::OnCopy},
                          {"paste", 37, &YColorEditor::OnPaste}};
    for (const auto& entry : captionButtons)
    {
        auto* button = new YCaptionButton(entry.icon);
        button->name = YString::FromLiteral(entry.name);
        button->onClick.AddHandler(this, entry.handler);
        AddCaptionButton(button);
    }

    // Loading a preset calls SetColor without a notification, so the manager's change event is
    // forwarded to the editor's own onChange for its listeners.
    m_presets.name = YString::FromLiteral("ycolor");
    m_presets.presetObject = this;
    m_presets.CreateRandomButton(this);
    m_presets.CreatePresetBar(this, true, false);
    m_presets.changeEvent.ForwardTo(onChange);

    auto* palette = new YLayoutGrid(this, 8, 0);
    for (const YColor& entry : Palette())
    {
        auto* button = new YColorButton(this, YString(), YValueHolder<YColor>(entry));
        // All palette buttons share one handler, which reads the colour from the button that sent
        // the click.
        button->onButtonClick.AddHandler(this, &YColorEditor::OnPaletteButton);
        palette->AddControl(button);
    }

    // The field must exist before the mode boxes below, since its mode decides which of them
    // starts checked.
    m_field = new YColorEditorField(this, YString::FromLiteral("field"));
    (new YLayoutLeft(this))->AddControl(m_field);
    m_field->onChange.AddHandler(this, &YColorEditor::OnFieldChanged);

    auto* grid = new YLayoutGrid(this, 2, 0);
    // Captures by reference, which is fine as it is called only inside this constructor. It also
    // fills m_trackers, in the order red, green, blue, alpha, hue, saturation, value, for SetColor
    // to refresh.
    auto addTracker = [&](const char* trackerName, Number& number,
                          void (YColorEditor::*handler)(const YOnNotifyParams&))
    {
        number.SetInc(1);
        number.SetDefaultValue(128);
        auto* tracker = new YTracker(this, YString::FromLiteral(trackerName), &number, false);
        tracker->SetMinimalClientSize(YSize{64, tracker->GetMinimalClientSize().height});
        tracker->SetUseParentHelp(true);
        tracker->onChange.AddHandler(this, handler);
        grid->AddControl(tracker);
        m_trackers.Add(tracker);
    };
    for (int32_t i = 0; i < 4; ++i)
    {
        const YString channel = YString::FromLiteral(ChannelNames[i]);
        auto* label = new YStatic(this, YString::Concat(channel, YString::FromLiteral("label")),
                                  YContent::FromText(channel, 24), false);
        grid->AddControl(label);
        addTracker(ChannelNames[i], *m_channelValues[i], &YColorEditor::OnChannelChanged);
    }
    for (int32_t i = 0; i < 3; ++i)
    {
        const YString component = YString::FromLiteral(ComponentNames[i]);
        // The field starts in mode 0, so the "Hue" box begins with state 1 and the other two with
        // 0.
        const bool checked = i == m_field->GetMode();
        auto* box =
            new YCheckBox(this, YString::Concat(component, YString::FromLiteral("label")),
                          YContent::FromText(component, 24), YValueHolder<int8_t>(checked ? 1 : 0));
        // The box carries its mode number, so ApplyCheckedMode needs no lookup by name or
        // position.
        box->SetProperty(ModeTag, i);
        box->SetGroup(&m_modeBoxes);
        // Makes sure the group knows its checked box; with no current box ApplyCheckedMode would
        // leave the field's mode as it is.
        if (checked && m_modeBoxes.current == nullptr)
            m_modeBoxes.current = box;
        box->onChange.AddHandler(this, &YColorEditor::OnFieldModeChanged);
        grid->AddControl(box);
        addTracker(ComponentNames[i], *m_componentValues[i], &YColorEditor::OnHSVChanged);
    }

    m_hexEdit = new YEdit(this, YString::FromLiteral("hex"), YString(), true);
    AddLabel(YContent::FromText(YString::FromLiteral("Hex"), 24), m_hexEdit);
    // The text is parsed on the enter event, not at each keystroke, so half-typed text does not
    // reach the colour through this handler.
    m_hexEdit->enterEvent.AddHandler(this, &YColorEditor::OnHexChanged);
}

// Walks the members from last to first, so a box that leaves the list does not shift those still
// to be visited.
YColorEditor::~YColorEditor()
{
    // The children go with the control; the boxes leave the group before it dies.
    for (int32_t i = m_modeBoxes.members.Count() - 1; i >= 0; --i)
        m_modeBoxes.members[i]->SetGroup(nullptr);
}

void YColorEditor::LoadFromXml(YXMLItem& element)
{
    YPanel::LoadFromXml(element);
    YString text;
    // Without the attribute the colour stays as it was.
    if (YFindXmlAttribute(element, ColorKey, text))
        SetColor(YValueHolder<YColor>(YColor::FromText(text)), true);
}

void YColorEditor::GetMinimalSize(int32_t& width, int32_t& height)
{
    width = ScaleSizeX(32);
    height = ScaleSizeY(32);
}

void YColorEditor::Paint(YDrawer& drawer)
{
    // Blending lets what lies beneath show through when the colour's alpha is below 255.
    drawer.FillRectangle(GetContentRect(), GetColor(), YColorOp::Alphablend);
}

bool YColorEditor::StoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YPanel::StoreState(element);
    element.SetAttribute(YString::FromLiteral(ColorKey), GetColor().ToText());
    return true;
}

void YColorEditor::RestoreState(YXMLItem& element)
{
    YTreeLocker lock(this, YERWLock::Write);
    YPanel::RestoreState(element);
    if (!Flags().SaveSubControlState())
        return;
    // The current colour's text is the fallback, so an element without the attribute sets the same
    // colour again.
    const YString text = element.GetAttribute(YString::FromLiteral(ColorKey), GetColor().ToText());
    SetColor(YValueHolder<YColor>(YColor::FromText(text)), true);
    // The boxes took their stored states without going through the group.
    for (YCheckBox* box : m_modeBoxes.members)
    {
        // The first box with state 1 becomes the current one; if none has it, the earlier current
        // box stays. This has to come before ApplyCheckedMode, which looks only at the group.
        if (box->GetState() == 1)
        {
            m_modeBoxes.current = box;
            break;
        }
    }
    ApplyCheckedMode();
}

void YColorEditor::ApplyCheckedMode()
{
    YTreeLocker lock(this, YERWLock::Write);
    if (m_modeBoxes.current != nullptr)
        m_field->SetMode(static_cast<int32_t>(m_modeBoxes.current->GetProperty(ModeTag)));
}

void YColorEditor::SetColor(const YValueHolder<YColor>& colour, bool updateField)
{
    YTreeLocker lock(this, YERWLock::Write);
    m_colour.Assign(colour);
    // Reads the colour back through the holder, so a bound variable and a plain value take the
    // same path from here on.
    const YColor c = m_colour.Get();
    const uint8_t channels[4] = {c.red, c.green, c.blue, c.alpha};
    for (int32_t i = 0; i < 4; ++i)
        m_channels[i] = channels[i];
    // The old components go in as starting values because YTakeColorComponents leaves some of them
    // alone. With hue 85 and saturation 200, black gives value 0 and keeps both, so raising the
    // value again brings back the same tint; a grey of 128 gives value 128 and keeps hue 85.
    uint8_t hue = static_cast<uint8_t>(m_components[0]);
    uint8_t saturation = static_cast<uint8_t>(m_components[1]);
    uint8_t value = static_cast<uint8_t>(m_components[2]);
    YTakeColorComponents(c, hue, saturation, value);
    m_components[0] = hue;
    m_components[1] = saturation;
    m_components[2] = value;
    // The trackers read the arrays through their bound numbers, so they are refreshed only after
    // both arrays are complete.
    for (YTracker* tracker : m_trackers)
        tracker->Actualise();
    if (updateField)
    {
        // The field applies the same keeping rule to its own components. They are set first, or a
        // black or grey colour would leave the field on its earlier hue while the trackers show
        // another.
        m_field->hue = hue;
        m_field->saturation = saturation;
        m_field->value = value;
        m_field->SetColor(c);
    }
    m_hexEdit->SetText(c.ToText());
    Invalidate();
}

YColor YColorEditor::GetColor() const
{
    YTreeLocker lock(this, YERWLock::Read);
    // Built from the channels, not from m_colour, so a tracker's new value already counts before
    // SetColor has run.
    return ChannelColor(m_channels);
}

// --- Handlers ---

void YColorEditor::OnChannelChanged(const YOnNotifyParams&)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        // The tracker has already stored its channel, so GetColor returns the new colour; passing
        // it to SetColor works out hue, saturation and value from it.
        SetColor(YValueHolder<YColor>(GetColor()), true);
    }
    PostChange();
}

void YColorEditor::OnHSVChanged(const YOnNotifyParams&)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        // SetHSV is given no alpha, so it starts from the current colour. Dragging the value to 0
        // makes the colour black, yet SetColor keeps hue and saturation, and dragging it up again
        // returns to the old tint.
        YColor c = GetColor();
        c.SetHSV(static_cast<uint8_t>(m_components[0]), static_cast<uint8_t>(m_components[1]),
                 static_cast<uint8_t>(m_components[2]));
        SetColor(YValueHolder<YColor>(c), true);
    }
    PostChange();
}

void YColorEditor::OnPaletteButton(const YOnClickParams& click)
{
    const auto* button = dynamic_cast<const YColorButton*>(click.sender);
    if (button == nullptr)
        return;
    // The palette colours are opaque, so a click also sets alpha to 255.
    SetColor(YValueHolder<YColor>(button->GetColor()), true);
    PostChange();
}

void YColorEditor::OnFieldChanged(const YOnNotifyParams&)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        YColor c = m_field->GetColor();
        // The field's colour is opaque; the alpha chosen with the tracker is put back here.
        c.alpha = GetColor().alpha;
        // The components are copied before SetColor because it cannot recover them from every
        // colour. If the user picks hue 170 while saturation is 0, the colour stays grey and the
        // hue tracker would otherwise keep its old hue.
        m_components[0] = m_field->hue;
        m_components[1] = m_field->saturation;
        m_components[2] = m_field->value;
        // The field made this change and already holds the components, so it is not updated again.
        SetColor(YValueHolder<YColor>(c), false);
    }
    PostChange();
}

void YColorEditor::OnFieldModeChanged(const YOnNotifyParams&)
{
    // Changes only which component the strip shows, not the colour, so no change notification
    // follows.
    ApplyCheckedMode();
}

void YColorEditor::OnHexChanged(const YOnNotifyParams&)
{
    {
        YTreeLocker lock(this, YERWLock::Write);
        // SetColor also writes the parsed colour back into the edit in the form that ToText gives.
        SetColor(YValueHolder<YColor>(YColor::FromText(m_hexEdit->GetText())), true);
    }
    PostChange();
}

void YColorEditor::OnCopy(const YCaptionButtonClickParams&)
{
    CopyToClipboard();
}

void YColorEditor::OnPaste(const YCaptionButtonClickParams&)
{
    PasteFromClipboard();
}

void YColorEditor::CopyToClipboard()
{
    try
    {
        YXMLItem item(YString::FromLiteral("YColor"));
        item.SetText(GetColor().ToText());
        YClipboard::SetXML(YClipboard::RegisterFormat(YString::FromLiteral(ClipboardFormat)), item);
    }
    catch (const YException&)
    {
        // A clipboard that cannot be written leaves nothing to tell the user.
    }
}

bool YColorEditor::PasteFromClipboard()
{
    YXMLItem item;
    try
    {
        // Up to 65536 bytes are read and 65537 are refused. Size check and parsing come before the
        // write lock and SetColor, so a failure on the way leaves the colour as it was.
        YSharedMemoryBlock data;
        YClipboard::GetData(YClipboard::RegisterFormat(YString::FromLiteral(ClipboardFormat)),
                            data);
        // Another program's data: a colour is a few dozen bytes, a huge document is none.
        if (data.GetSize() > MaxClipboardBytes)
            return false;
        YMemoryStream document;
        document.SetSharedBuffer(data);
        if (!item.ReadFromStream(document))
            return false;
    }
    catch (const YException&)
    {
        return false;
    }
    {
        YTreeLocker lock(this, YERWLock::Write);
        SetColor(YValueHolder<YColor>(YColor::FromText(item.GetText())), true);
    }
    PostChange();
    return true;
}

// --- Presets ---

bool YColorEditor::LoadPreset(YXMLItem& preset)
{
    const YString text = preset.GetAttribute(YString::FromLiteral("value"), YString());
    SetColor(YValueHolder<YColor>(YColor::FromText(text)), true);
    return true;
}

bool YColorEditor::MakePresetItemContent(YXMLItem& preset, YContent& content)
{
    const YColor colour =
        YColor::FromText(preset.GetAttribute(YString::FromLiteral("value"), YString()));
    const YSize size{ScaleSizeX(48), ScaleSizeY(24)};
    YBitmap& swatch = YBitmapContentObject::Install(content, size);
    // Fills the bitmap as one run of pixels; unscaled, that is 48 * 24 = 1152. The product is
    // taken in 64 bits so that large sizes cannot overflow an int32_t.
    std::fill_n(swatch.GetPixels(), int64_t{size.width} * size.height, colour);
    return true;
}

bool YPresetTraits<YColorEditor>::Load(YColorEditor& editor, YXMLItem& settings, YObject*)
{
    return editor.LoadPreset(settings);
}

bool YPresetTraits<YColorEditor>::Store(YColorEditor& editor, YXMLItem& preset, int32_t index,
                                        YObject* parent, bool replacing)
{
    // When no name comes back, false is returned before the colour is written into the preset.
    if (!YAskNewPresetName(preset, index, parent, replacing))
        return false;
    YWriteColorPreset(preset, editor.GetColor());
    return true;
}

YObject* YPresetTraits<YColorEditor>::Sender(YColorEditor& editor, YPresetManagerBase&)
{
    // Listeners such as YColorSelectButton::OnEditorChange cast the sender to YColorEditor and
    // ignore anything else, so the editor itself is named.
    return &editor;
}

bool YPresetTraits<YColorEditor>::MakeRow(YColorEditor& editor, YXMLItem& preset, void* content,
                                          YObject*)
{
    if (content == nullptr)
        return false;
    return editor.MakePresetItemContent(preset, *static_cast<YContent*>(content));
}

// --- The colour select button ---

void YColorSelectButton::Click(int32_t x, int32_t y)
{
    YColorButton::Click(x, y);
    // Taken before the editor can report changes, since OnEditorChange overwrites the button's
    // colour while the window is open.
    const YColor old = GetColor();
    auto window =
        std::make_unique<YWindow>(YString::Concat(GetName(), YString::FromLiteral("EditorWindow")));
    // The editor is created as a child of the window, so the raw pointer kept by the closing
    // handler is good only as long as the window is.
    auto* editor =
        new YColorEditor(window.get(), YString::Concat(GetName(), YString::FromLiteral("Editor")));
    {
        YTreeLocker lock(window.get(), YERWLock::Write);
        window->SetClientControl(editor);
    }
    window->AddOkCancelButtons(false);
    window->CreateWindow(this, YTranslate(YString::FromLiteral("Select a color")), 1, YPoint{0, 0},
                         YSize{1, 1});
    window->SetCaptionType(YCaptionTypeNormal);
    window->RefreshWindow();
    editor->SetColor(YValueHolder<YColor>(old), true);
    editor->onChange.AddHandler(this, &YColorSelectButton::OnEditorChange);
    // The window returns at once; its end comes while this button (its owner) is there: OK
    // keeps the colour chosen, anything else puts the old one back.
    ShowModalOnce(std::move(window), this,
                  [this, editor, old](int32_t result)
                  {
                      // Result 1 takes the editor's colour. With an old red and a blue tried in
                      // the editor, any other result sets red again, and PostChange tells
                      // listeners who had already followed the blue.
                      SetColor(YValueHolder<YColor>(result == 1 ? editor->GetColor() : old));
                      PostChange();
                  });
}

void YColorSelectButton::OnEditorChange(const YOnNotifyParams& change)
{
    const auto* editor = dynamic_cast<const YColorEditor*>(change.sender);
    if (editor == nullptr)
        return;
    SetColor(YValueHolder<YColor>(editor->GetColor()));
    PostChange();
}
