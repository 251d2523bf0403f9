/*
 * Moves one item between memory, the system clipboard and files as a small XML document whose root
 * carries the format name. Copy and SaveTo fill the document under the owner's read lock; Paste
 * and LoadFrom parse into a local document first, check its root name, and only then go through
 * Take under the write lock, so a refused document leaves the item untouched. Take loads the item,
 * refreshes the owner's display when asked and fires onChange, in that order. Load and Save only
 * ask for a path and hand it to LoadFrom and SaveTo.
 */
#include "editor/equalizer/YEqualizerBandClipboard.h"

#include <atomic>
#include <functional>
#include <utility>

#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YMemoryBlock.h"
#include "foundation/YStringCompare.h"
#include "foundation/YStringConversion.h"
#include "foundation/YTranslate.h"
#include "gui/YStyle.h"
#include "gui/controls/YControl.h"
#include "gui/controls/YMessageDialogWindow.h"
#include "gui/files/YFileDialog.h"
#include "services/YClipboard.h"
#include "services/YMemoryStream.h"
#include "services/YXMLItem.h"

namespace
{

YString Tr(const char* text)
{
    return YTranslate(YString::FromLiteral(text));
}

// A plain function, so that its address fits the FileChooser pointer; it supplies the one argument
// YFileDialog::Ask takes beyond that signature.
void AskInFileDialog(YControl* owner, const YString& name, bool save, const YString& title,
                     const YString& description, const YString& extensions,
                     std::function<void(const YString& path)> chosen)
{
    YFileDialog::Ask(owner, name, save, title, description, extensions, YString(),
                     std::move(chosen));
}

// Compares whole names without regard to case, so a root element "EQBAND" is accepted for the
// format "EqBand".
bool SameName(const YString& a, const YString& b)
{
    return YStringConversion::CompareNoCase(a, 0, b, 0, YCompareWhole) == 0;
}

// The sentence is translated before the path goes into {0}: the text looked up stays the same
// whatever the file.
void ShowFileError(YControl* owner, const char* sentence, const YString& path)
{
    YMessageDialogWindow::ShowError(
        YContent::FromText(YFormat(Tr(sentence)).Arg(path).ToString(), 24), owner, YString());
}

} // namespace

template <class Item>
YClipboardManagerT<Item>::YClipboardManagerT(Item* item, YControl* owner)
    : m_item(item), m_owner(owner)
{
}

template <class Item> YClipboardManagerT<Item>::~YClipboardManagerT()
{
    // Nothing still pending may be delivered once the manager is gone.
    onChange.CancelPending();
}

// One chooser per Item type, shared by its managers and atomic, so that it can be exchanged while
// another thread reads it.
template <class Item> std::atomic<typename YClipboardManagerT<Item>::FileChooser>& Chooser()
{
    static std::atomic<typename YClipboardManagerT<Item>::FileChooser> chooser{&AskInFileDialog};
    return chooser;
}

template <class Item>
typename YClipboardManagerT<Item>::FileChooser
YClipboardManagerT<Item>::SetFileChooser(FileChooser chooser) noexcept
{
    // Null brings the standard dialog back, so the stored pointer is never null and Load and Save
    // call it unchecked. The previous chooser is returned for the caller to restore.
    return Chooser<Item>().exchange(chooser != nullptr ? chooser : &AskInFileDialog);
}

template <class Item>
YCaptionButton* YClipboardManagerT<Item>::AddButton(
    YControl* container, const char* name, int32_t icon, const char* help,
    void (YClipboardManagerT::*method)(const YCaptionButtonClickParams&))
{
    auto* button = new YCaptionButton(icon);
    button->name = YString::FromLiteral(name);
    button->description = Tr(help);
    button->onClick.AddHandler(this, method);
    container->AddCaptionButton(button);
    return button;
}

// A pair that is not asked for leaves its slots in m_buttons null, which GetButton then returns.
template <class Item>
void YClipboardManagerT<Item>::CreateButtons(YControl* container, bool copyAndPaste,
                                             bool loadAndSave)
{
    if (copyAndPaste)
    {
        m_buttons[CopyButton] = AddButton(
            container, "copy", YStdIconClipboardCopy,
            "<name><img icon=clipboardcopy> button</name> copies the settings to the clipboard.",
            &YClipboardManagerT::OnCopy);
        m_buttons[PasteButton] =
            AddButton(container, "paste", YStdIconClipboardPaste,
                      "<name><img icon=clipboardpaste> button</name> pastes the settings from "
                      "the clipboard.",
                      &YClipboardManagerT::OnPaste);
    }
    if (loadAndSave)
    {
        m_buttons[LoadButton] =
            AddButton(container, "load", YStdIconLoad,
                      "<name><img icon=load> button</name> loads the settings from a file.",
                      &YClipboardManagerT::OnLoad);
        m_buttons[SaveButton] =
            AddButton(container, "save", YStdIconSave,
                      "<name><img icon=save> button</name> saves the settings to a file.",
                      &YClipboardManagerT::OnSave);
    }
}

template <class Item> int32_t YClipboardManagerT<Item>::Format()
{
    // Registered at first use and kept: a formatName changed afterwards would still be copied and
    // pasted under the first number. A 0 from the registration is tried again at the next call.
    if (m_format == 0)
        m_format = YClipboard::RegisterFormat(formatName);
    return m_format;
}

template <class Item> void YClipboardManagerT<Item>::Copy()
{
    YTreeLocker lock(m_owner, YERWLock::Read);
    YXMLItem document(formatName);
    YClipboardItemTraits<Item>::Save(*m_item, document);
    YClipboard::SetXML(Format(), document);
}

// The caller holds the owner's write lock. onChange fires last and still inside that lock, so its
// handlers find the item already loaded.
template <class Item> void YClipboardManagerT<Item>::Take(YXMLItem& document)
{
    YClipboardItemTraits<Item>::Load(*m_item, document);
    if (updateDisplay && m_owner != nullptr)
        m_owner->UpdateDisplay();
    YOnNotifyParams change;
    change.sender = m_owner;
    onChange.Fire(change);
}

template <class Item> bool YClipboardManagerT<Item>::Paste()
{
    // The checks that follow work on this local document alone; returning false from one of them
    // leaves the item as it was.
    YXMLItem document(formatName);
    {
        YTreeLocker lock(m_owner, YERWLock::Write);
        try
        {
            YSharedMemoryBlock data;
            YClipboard::GetData(Format(), data);
            // Any program may have put it there: a document of another size than a band's
            // is no band.
            if (data.GetSize() > MaxDocumentSize)
            {
                YDebugLog(YFormat("The clipboard's {0} data of {1} bytes is too large.")
                              .Arg(formatName)
                              .ArgInteger(data.GetSize())
                              .ToString());
                return false;
            }
            YMemoryStream stream;
            stream.SetSharedBuffer(data);
            if (!document.ReadFromStream(stream))
                return false;
        }
        catch (const YException& failure)
        {
            YDebugLog(
                YFormat("Paste of {0}: {1}").Arg(formatName).Arg(failure.GetMessage()).ToString());
            return false;
        }
    }
    if (!SameName(document.GetName(), formatName))
        return false;
    YTreeLocker lock(m_owner, YERWLock::Write);
    Take(document);
    return true;
}

template <class Item> bool YClipboardManagerT<Item>::LoadFrom(const YString& path)
{
    YXMLItem document(formatName);
    try
    {
        document.LoadFromFile(path, MaxDocumentSize);
        // A wrong root is thrown so that it goes the same way as a read error: logged, shown over
        // the owner, false returned.
        if (!SameName(document.GetName(), formatName))
            throw YException(YString::FromLiteral("Invalid file contents."));
    }
    catch (const YException& failure)
    {
        YDebugLog(failure.GetMessage());
        ShowFileError(m_owner, "Error loading file \"{0}\".", path);
        return false;
    }
    YTreeLocker lock(m_owner, YERWLock::Write);
    Take(document);
    return true;
}

template <class Item> bool YClipboardManagerT<Item>::SaveTo(const YString& path)
{
    try
    {
        YXMLItem document(formatName);
        {
            // Only the item is read under the lock; writing the file, which may be slow, happens
            // after it is released.
            YTreeLocker lock(m_owner, YERWLock::Read);
            YClipboardItemTraits<Item>::Save(*m_item, document);
        }
        document.SaveToFile(path, false, YString::FromLiteral("utf-8"));
    }
    catch (const YException& failure)
    {
        YDebugLog(failure.GetMessage());
        ShowFileError(m_owner, "Error saving file \"{0}\".", path);
        return false;
    }
    return true;
}

// The dialog runs over the owner, which holds the manager: the path reaches only a manager
// that is still there.
template <class Item> void YClipboardManagerT<Item>::Load()
{
    // Load and Save use the same dialog name, for instance "EqBandio" for the format "EqBand", and
    // differ in the save flag, the title and the call made with the path.
    Chooser<Item>().load()(m_owner, YString::Concat(formatName, YString::FromLiteral("io")), false,
                           Tr("Load"), description, extension,
                           [this](const YString& path) { LoadFrom(path); });
}

template <class Item> void YClipboardManagerT<Item>::Save()
{
    Chooser<Item>().load()(m_owner, YString::Concat(formatName, YString::FromLiteral("io")), true,
                           Tr("Save"), description, extension,
                           [this](const YString& path) { SaveTo(path); });
}

void YClipboardItemTraits<YEqualizerBase::BandPoint>::Save(YEqualizerBase::BandPoint& band,
                                                           YXMLItem& element)
{
    band.Store(element, true);
}

void YClipboardItemTraits<YEqualizerBase::BandPoint>::Load(YEqualizerBase::BandPoint& band,
                                                           YXMLItem& element)
{
    // Read into a copy held in range, then taken over whole: a document from anywhere never
    // puts a type, order or count beyond what the filters and tables take into the band.
    YEqualizerBase::BandPoint read = band.Loaded();
    read.Store(element, false);
    read.Limit();
    band.StoreFrom(read);
}

// The member bodies above live in this source file only, so an item type has to be instantiated
// here before other sources can link against its manager.
template class YClipboardManagerT<YEqualizerBase::BandPoint>;
