#pragma once

#include <cstdint>
#include <functional>

#include "equalizer/YEqualizerBase.h"
#include "foundation/YEvent.h"
#include "foundation/YEventParams.h"
#include "foundation/YEventTarget.h"
#include "foundation/YString.h"
#include "gui/controls/YCaptionButton.h"

class YControl;
class YXMLItem;

// How the clipboard manager reads and writes its item: Store(element, saving) in both
// directions, and after a read the item's own limits. An item may specialise Load to read
// into a copy first.
template <class Item> struct YClipboardItemTraits
{
    static void Save(Item& item, YXMLItem& element) { item.Store(element, true); }
    static void Load(Item& item, YXMLItem& element) { item.Store(element, false); }
};

// Copy and paste of one item through the system clipboard under a format of its own, and
// saving and loading it as a file: the commands and the caption buttons that run them.
// The clipboard and the files hold the same plain UTF-8 XML document, whose root element is
// named after the format. Pasted and loaded documents come from anywhere: one larger than
// MaxDocumentSize is refused whole, and the item reads what it takes through its traits.
template <class Item> class YClipboardManagerT : public YEventTarget
{
public:
    static constexpr int32_t MaxDocumentSize = 64 * 1024;

    // The item (not owned) and the window whose tree lock guards it and over which the
    // dialogs show.
    YClipboardManagerT(Item* item, YControl* owner);
    ~YClipboardManagerT() override;
    YClipboardManagerT(const YClipboardManagerT&) = delete;
    YClipboardManagerT& operator=(const YClipboardManagerT&) = delete;

    // The caption buttons "copy" and "paste" (when asked), then "load" and "save" (when
    // asked), in the container's caption.
    void CreateButtons(YControl* container, bool copyAndPaste, bool loadAndSave);

    // The item as the format's document on the clipboard.
    void Copy();
    // Reads the item from the clipboard's document of the format; true when a document was
    // there and read (the change notification then fired). An empty clipboard, a document
    // too large or one that does not parse changes nothing.
    bool Paste();
    // Ask for a file over the owner and return at once; once it is chosen, Load reads the
    // item from it (a failure shows "Error loading file \"...\"." over the owner) and Save
    // writes the item into it (a failure shows "Error saving file \"...\".").
    void Load();
    void Save();
    // The file commands without the dialog; false when the file could not be read or
    // written (the error box has told the user).
    bool LoadFrom(const YString& path);
    bool SaveTo(const YString& path);

    // The file dialog the file commands ask through: (owner, dialog name, save, title,
    // description, extensions, chosen); it returns at once and chosen hears the path once the
    // user chose one, nothing when cancelled. Replaceable for tests.
    using FileChooser = void (*)(YControl* owner, const YString& name, bool save,
                                 const YString& title, const YString& description,
                                 const YString& extensions,
                                 std::function<void(const YString& path)> chosen);
    static FileChooser SetFileChooser(FileChooser chooser) noexcept;

    // The format's registered number, 0 until the first copy or paste.
    int32_t GetFormat() const noexcept { return m_format; }
    YCaptionButton* GetButton(int32_t which) const noexcept { return m_buttons[which]; }

    // The format name (also the document's root and the file dialog's name prefix), the
    // file type's description and its extensions (separated by ";").
    YString formatName;
    YString description;
    YString extension;
    // The owner window's display is brought up to date after a paste or a load.
    bool updateDisplay = false;
    // Fired after a paste or a load changed the item.
    YEvent<YOnNotifyParams> onChange;

    enum Button : int32_t
    {
        CopyButton = 0,
        PasteButton = 1,
        LoadButton = 2,
        SaveButton = 3
    };

private:
    void OnCopy(const YCaptionButtonClickParams&) { Copy(); }
    void OnPaste(const YCaptionButtonClickParams&) { Paste(); }
    void OnLoad(const YCaptionButtonClickParams&) { Load(); }
    void OnSave(const YCaptionButtonClickParams&) { Save(); }
    int32_t Format();
    // Reads the document into the item, then tells the owner.
    void Take(YXMLItem& document);
    YCaptionButton* AddButton(YControl* container, const char* name, int32_t icon, const char* help,
                              void (YClipboardManagerT::*method)(const YCaptionButtonClickParams&));

    int32_t m_format = 0;
    Item* m_item;
    YControl* m_owner;
    YCaptionButton* m_buttons[4] = {};
};

// The band clipboard keeps a pasted or loaded band within the ranges the filters take.
template <> struct YClipboardItemTraits<YEqualizerBase::BandPoint>
{
    static void Save(YEqualizerBase::BandPoint& band, YXMLItem& element);
    static void Load(YEqualizerBase::BandPoint& band, YXMLItem& element);
};
extern template class YClipboardManagerT<YEqualizerBase::BandPoint>;
using YEqualizerBandClipboard = YClipboardManagerT<YEqualizerBase::BandPoint>;

