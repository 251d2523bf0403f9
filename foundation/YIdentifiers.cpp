/*
 * Translates between small integer enumeration values and their names. A value is the position of
 * its name in a constant array, so inserting, removing or reordering names renumbers values and
 * changes what texts parse to. On the way out, arrays are published as YNameTable constants; on
 * the way in, the YParse functions go through Parse or ParseOrThrow to Lookup, which searches a
 * hash index built on first use. Filter properties and channel-mode wordings are parallel arrays
 * indexed by the same values, so they must change together with the names.
 */
#include "foundation/YIdentifiers.h"

#include <iterator>

#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YIdentifierTable.h"
#include "foundation/YTranslate.h"

namespace
{
// Type 10, the first-order all-pass, is stored as "AllPass6" beside "LowPass6"
// and "HighPass6", so that both all-pass types restore as themselves; "AllPass",
// which older files hold for either, reads as 9.
const char* const s_filterTypes[11] = {
    "Peak",      "LowShelf", "HighShelf", "LowPass", "HighPass", "LowPass6",
    "HighPass6", "BandPass", "Notch",     "AllPass", "AllPass6",
};
// From value 1 on, the number in the name is 12 times the value: "LP 24" is 2 and "LP 120" is 10.
// Value 0, "LP 6", is the exception. All names share their first three characters, so a hash
// prefix of three or less puts all 11 in one slot, and the index has to settle on a longer one to
// spread them.
const char* const s_lowPassTypes[11] = {
    "LP 6",  "LP 12", "LP 24", "LP 36",  "LP 48",  "LP 60",
    "LP 72", "LP 84", "LP 96", "LP 108", "LP 120",
};
// Parallel to the low-pass names: the same value carries the same number in both arrays, so 4 is
// "LP 48" there and "HP 48" here.
const char* const s_highPassTypes[11] = {
    "HP 6",  "HP 12", "HP 24", "HP 36",  "HP 48",  "HP 60",
    "HP 72", "HP 84", "HP 96", "HP 108", "HP 120",
};
// Ordered from lowest to highest with "Normal" in the middle at 3. Value 0 is "Idle", which is
// therefore also what unknown text reads as.
const char* const s_threadPriorities[7] = {
    "Idle", "Lowest", "Low", "Normal", "High", "Highest", "Critical",
};
const char* const s_editorModes[3] = {
    "Sliders",
    "Knobs",
    "Buttons",
};
// "Mode 1" and "Mode 2" also occur among the smoothing types. The two arrays have separate
// indexes, so the shared wording causes no clash.
const char* const s_envelopePointTypes[12] = {
    "Mode 1",   "Mode 2", "Mode 3", "Free 1", "Double 1",  "Smooth 1",
    "Smooth 2", "Stairs", "Pulses", "Saw",    "Triangles", "Sines",
};
const char* const s_envelopeSmoothingTypes[2] = {
    "Mode 1",
    "Mode 2",
};
const char* const s_horizontalObjectLayouts[3] = {
    "Left",
    "Center",
    "Right",
};
const char* const s_verticalObjectLayouts[3] = {
    "Top",
    "Center",
    "Bottom",
};
// Read by a parser that throws on unknown names, so renaming an entry turns texts with the old
// name into errors rather than into a default.
const char* const s_bitmapFills[4] = {
    "Stretch",
    "HPattern",
    "VPattern",
    "Pattern",
};
// Position 0, "None", is not the default for empty text here; the parser gives 1, "Alphablend".
// Moving "Alphablend" means changing that number in YParseColorOp too.
const char* const s_colorOps[17] = {
    "None",
    "Alphablend",
    "Modulate",
    "Copy",
    "Overlay",
    "Color",
    "Invert",
    "Add",
    "Subtract",
    "Lighten",
    "Darken",
    "Difference",
    "IncContrast",
    "DecContrast",
    "LightenByContrast",
    "DarkenByContrast",
    "AddAndOverflow",
};
// "DirectSound" (9) is a display name only: the parser knows the first nine.
const char* const s_signalWindowTypes[10] = {
    "Rectangular", "Hamming",  "Hann",  "Blackman", "Cosine",
    "Lanczos",     "Bartlett", "Gauss", "Kaiser",   "DirectSound",
};
const char* const s_signalGeneratorModes[2] = {
    "Normal",
    "Harmonics",
};
// The lower-case spelling matters for output only, since lookups ignore case: "Button" and
// "button" both read as 6.
const char* const s_controlTypes[22] = {
    "empty",       "nobackground",  "window",   "panel",    "control",     "static",
    "button",      "captionbutton", "checkbox", "tracker",  "rotator",     "knob",
    "hscrollbar",  "vscrollbar",    "edit",     "switcher", "progressbar", "listbox",
    "treecontrol", "tabset",        "menu",     "menubar",
};
const char* const s_captionTypes[4] = {
    "none",
    "small",
    "normal",
    "large",
};
// "yyy" and "xxx" name the values whose horizontal part would be 3.
const char* const s_alignments[11] = {
    "center,center", "left,center", "right,center",  "yyy",         "center,top",   "left,top",
    "right,top",     "xxx",         "center,bottom", "left,bottom", "right,bottom",
};
const char* const s_modalValues[5] = {
    "none", "ok", "cancel", "yes", "no",
};
const char* const s_checkBoxStates[3] = {
    "off",
    "on",
    "grayed",
};
// Position 0 is a real size and not a "none" entry, so a misspelled name parses to
// "deflayoutspace" and cannot be told from it.
const char* const s_styleSizes[27] = {
    "deflayoutspace",
    "scrollerlayoutspace",
    "xspaceinycontent",
    "yspaceinycontent",
    "xborderinycontent",
    "yborderinycontent",
    "defaultlistboxitemheight",
    "listboxitemcheckboxsize",
    "defaulttreeitemheight",
    "treeitemcheckboxsize",
    "alphaenabled",
    "alphadisabled",
    "tabsetleftsize",
    "tabsetrightsize",
    "tabsetoverlapsize",
    "menubarleftsize",
    "menubarrightsize",
    "menubaroverlapsize",
    "checkboxiconsize",
    "maxstdiconsizex",
    "maxstdiconsizey",
    "maxstdbitmapsizex",
    "maxstdbitmapsizey",
    "hsplittersize",
    "vsplittersize",
    "windowbordersizex",
    "windowbordersizey",
};
const char* const s_stdCursors[14] = {
    "arrow",  "wait",      "cross", "ibeam", "link",    "no",      "pen",
    "eraser", "selection", "move",  "size",  "arrowud", "arrowlr", "hollow",
};
const char* const s_stdFonts[8] = {
    "normal", "bold", "italic", "small", "large1", "large2", "large3", "large4",
};
// The three check box icons stand at 47, 48 and 49 in the order off, on, grayed, the same order as
// the check box states 0, 1 and 2.
const char* const s_stdIcons[53] = {
    "left",          "right",          "up",        "down",        "add",     "delete",
    "moveup",        "movedown",       "duplicate", "report",      "list",    "eye",
    "plus",          "minus",          "mul",       "div",         "close",   "maximize",
    "unmaximize",    "minimize",       "help",      "collapse",    "load",    "save",
    "saveas",        "deletefile",     "directory", "directoryup", "cancel",  "ok",
    "default",       "enable",         "pencil",    "selector",    "eraser",  "arrow",
    "clipboardcopy", "clipboardpaste", "process",   "play",        "pause",   "zoomin",
    "zoomout",       "zoomdefault",    "bullet1",   "bullet2",     "bullet3", "checkboxoff",
    "checkboxon",    "checkboxgrayed", "www",       "mail",        "phone",
};
const char* const s_stdBitmaps[5] = {
    "yes", "no", "notice", "question", "exclamation",
};
const char* const s_stdColors[8] = {
    "text", "shape", "highlight", "light", "dark", "red", "green", "blue",
};
// The wordings the channel-mode parser knows. Values 3, 4 and 5 are "Mono", "Stereo" and "Mono +
// Stereo" here but "Mid", "Side" and "Mid + Side" in the display names, so a display name is not a
// substitute for these texts.
const char* const s_channelModes[8] = {
    "Left + Right",       "Left",     "Right", "Mono", "Stereo", "Mono + Stereo",
    "Left + Right (neg)", "Surround",
};
// "Nynorsk" stands last at 141, after "Zulu". Sorting it in among the other names would raise the
// value of each name that follows its new place.
const char* const s_languages[142] = {
    "Default",     "C",          "Abkhazian",   "Afan",      "Afar",          "Afrikaans",
    "Albanian",    "Amharic",    "Arabic",      "Armenian",  "Assamese",      "Aymara",
    "Azerbaijani", "Bashkir",    "Basque",      "Bengali",   "Bhutani",       "Bihari",
    "Bislama",     "Breton",     "Bulgarian",   "Burmese",   "Byelorussian",  "Cambodian",
    "Catalan",     "Chinese",    "Corsican",    "Croatian",  "Czech",         "Danish",
    "Dutch",       "English",    "Esperanto",   "Estonian",  "Faroese",       "Fiji",
    "Finnish",     "French",     "Frisian",     "Gaelic",    "Galician",      "Georgian",
    "German",      "Greek",      "Greenlandic", "Guarani",   "Gujarati",      "Hausa",
    "Hebrew",      "Hindi",      "Hungarian",   "Icelandic", "Indonesian",    "Interlingua",
    "Interlingue", "Inuktitut",  "Inupiak",     "Irish",     "Italian",       "Japanese",
    "Javanese",    "Kannada",    "Kashmiri",    "Kazakh",    "Kinyarwanda",   "Kirghiz",
    "Korean",      "Kurdish",    "Kurundi",     "Laothian",  "Latin",         "Latvian",
    "Lingala",     "Lithuanian", "Macedonian",  "Malagasy",  "Malay",         "Malayalam",
    "Maltese",     "Maori",      "Marathi",     "Moldavian", "Mongolian",     "Nauru",
    "Nepali",      "Norwegian",  "Occitan",     "Oriya",     "Pashto",        "Persian",
    "Polish",      "Portuguese", "Punjabi",     "Quechua",   "RhaetoRomance", "Romanian",
    "Russian",     "Samoan",     "Sangho",      "Sanskrit",  "Serbian",       "SerboCroatian",
    "Sesotho",     "Setswana",   "Shona",       "Sindhi",    "Singhalese",    "Siswati",
    "Slovak",      "Slovenian",  "Somali",      "Spanish",   "Sundanese",     "Swahili",
    "Swedish",     "Tagalog",    "Tajik",       "Tamil",     "Tatar",         "Telugu",
    "Thai",        "Tibetan",    "Tigrinya",    "Tonga",     "Tsonga",        "Turkish",
    "Turkmen",     "Twi",        "Uigur",       "Ukrainian", "Urdu",          "Uzbek",
    "Vietnamese",  "Volapuk",    "Welsh",       "Wolof",     "Xhosa",         "Yiddish",
    "Yoruba",      "Zhuang",     "Zulu",        "Nynorsk",
};
// Names must match in full, and their spelling is not uniform: "SaintKittsAndNevis" is written out
// while "StLucia" is shortened, so "SaintLucia" finds nothing and reads as 0, "Default".
const char* const s_countries[241] = {
    "Default",
    "Afghanistan",
    "Albania",
    "Algeria",
    "AmericanSamoa",
    "Andorra",
    "Angola",
    "Anguilla",
    "Antarctica",
    "AntiguaAndBarbuda",
    "Argentina",
    "Armenia",
    "Aruba",
    "Australia",
    "Austria",
    "Azerbaijan",
    "Bahamas",
    "Bahrain",
    "Bangladesh",
    "Barbados",
    "Belarus",
    "Belgium",
    "Belize",
    "Benin",
    "Bermuda",
    "Bhutan",
    "Bolivia",
    "BosniaAndHerzegowina",
    "Botswana",
    "BouvetIsland",
    "Brazil",
    "BritishIndianOceanTerritory",
    "BruneiDarussalam",
    "Bulgaria",
    "BurkinaFaso",
    "Burundi",
    "Cambodia",
    "Cameroon",
    "Canada",
    "CapeVerde",
    "CaymanIslands",
    "CentralAfricanRepublic",
    "Chad",
    "Chile",
    "China",
    "ChristmasIsland",
    "CocosIslands",
    "Colombia",
    "Comoros",
    "DemocraticRepublicOfCongo",
    "PeoplesRepublicOfCongo",
    "CookIslands",
    "CostaRica",
    "IvoryCoast",
    "Croatia",
    "Cuba",
    "Cyprus",
    "CzechRepublic",
    "Denmark",
    "Djibouti",
    "Dominica",
    "DominicanRepublic",
    "EastTimor",
    "Ecuador",
    "Egypt",
    "ElSalvador",
    "EquatorialGuinea",
    "Eritrea",
    "Estonia",
    "Ethiopia",
    "FalklandIslands",
    "FaroeIslands",
    "Fiji",
    "Finland",
    "France",
    "MetropolitanFrance",
    "FrenchGuiana",
    "FrenchPolynesia",
    "FrenchSouthernTerritories",
    "Gabon",
    "Gambia",
    "Georgia",
    "Germany",
    "Ghana",
    "Gibraltar",
    "Greece",
    "Greenland",
    "Grenada",
    "Guadeloupe",
    "Guam",
    "Guatemala",
    "Guinea",
    "GuineaBissau",
    "Guyana",
    "Haiti",
    "HeardAndMcDonaldIslands",
    "Honduras",
    "HongKong",
    "Hungary",
    "Iceland",
    "India",
    "Indonesia",
    "Iran",
    "Iraq",
    "Ireland",
    "Israel",
    "Italy",
    "Jamaica",
    "Japan",
    "Jordan",
    "Kazakhstan",
    "Kenya",
    "Kiribati",
    "DemocraticRepublicOfKorea",
    "RepublicOfKorea",
    "Kuwait",
    "Kyrgyzstan",
    "Lao",
    "Latvia",
    "Lebanon",
    "Lesotho",
    "Liberia",
    "LibyanArabJamahiriya",
    "Liechtenstein",
    "Lithuania",
    "Luxembourg",
    "Macau",
    "Macedonia",
    "Madagascar",
    "Malawi",
    "Malaysia",
    "Maldives",
    "Mali",
    "Malta",
    "MarshallIslands",
    "Martinique",
    "Mauritania",
    "Mauritius",
    "Mayotte",
    "Mexico",
    "Micronesia",
    "Moldova",
    "Monaco",
    "Mongolia",
    "Montserrat",
    "Morocco",
    "Mozambique",
    "Myanmar",
    "Namibia",
    "Nauru",
    "Nepal",
    "Netherlands",
    "NetherlandsAntilles",
    "NewCaledonia",
    "NewZealand",
    "Nicaragua",
    "Niger",
    "Nigeria",
    "Niue",
    "NorfolkIsland",
    "NorthernMarianaIslands",
    "Norway",
    "Oman",
    "Pakistan",
    "Palau",
    "PalestinianTerritory",
    "Panama",
    "PapuaNewGuinea",
    "Paraguay",
    "Peru",
    "Philippines",
    "Pitcairn",
    "Poland",
    "Portugal",
    "PuertoRico",
    "Qatar",
    "Reunion",
    "Romania",
    "RussianFederation",
    "Rwanda",
    "SaintKittsAndNevis",
    "StLucia",
    "StVincentAndTheGrenadines",
    "Samoa",
    "SanMarino",
    "SaoTomeAndPrincipe",
    "SaudiArabia",
    "Senegal",
    "Seychelles",
    "SierraLeone",
    "Singapore",
    "Slovakia",
    "Slovenia",
    "SolomonIslands",
    "Somalia",
    "SouthAfrica",
    "SouthGeorgiaAndTheSouthSandwichIslands",
    "Spain",
    "SriLanka",
    "StHelena",
    "StPierreAndMiquelon",
    "Sudan",
    "Suriname",
    "SvalbardAndJanMayenIslands",
    "Swaziland",
    "Sweden",
    "Switzerland",
    "SyrianArabRepublic",
    "Taiwan",
    "Tajikistan",
    "Tanzania",
    "Thailand",
    "Togo",
    "Tokelau",
    "Tonga",
    "TrinidadAndTobago",
    "Tunisia",
    "Turkey",
    "Turkmenistan",
    "TurksAndCaicosIslands",
    "Tuvalu",
    "Uganda",
    "Ukraine",
    "UnitedArabEmirates",
    "UnitedKingdom",
    "UnitedStates",
    "UnitedStatesMinorOutlyingIslands",
    "Uruguay",
    "Uzbekistan",
    "Vanuatu",
    "VaticanCityState",
    "Venezuela",
    "VietNam",
    "BritishVirginIslands",
    "USVirginIslands",
    "WallisAndFutunaIslands",
    "WesternSahara",
    "Yemen",
    "Yugoslavia",
    "Zambia",
    "Zimbabwe",
};

const char* const s_rangeModes[5] = {
    "Up and down", "Full range", "Up only", "Down only", "Interval",
};
// "On/Off" is the beginning of "On/Off (all octaves)", and "Switch" of "Switch (all octaves)".
// Lookups compare whole texts, which keeps 2 apart from 3 and 4 apart from 5 even where their
// hashes agree.
const char* const s_noteControllerModes[6] = {
    "Linear", "Logarithmic", "On/Off", "On/Off (all octaves)", "Switch", "Switch (all octaves)",
};
const char* const s_multiParameterModes[4] = {
    "Normal",
    "Switch",
    "Trigger",
    "Banks",
};
const char* const s_multiParameterValueModes[2] = {
    "Percents",
    "By first parameter",
};
// The fallback of this enumeration's parser is 2, "Mix", so that position is tied to the number in
// YParseSpectralAnalyzerChannelMode.
const char* const s_spectralAnalyzerChannelModes[4] = {
    "Left",
    "Right",
    "Mix",
    "Left and right",
};

// What users see for the channel modes, in the order of s_channelModes. No parser reads this
// array, so its wording can change without affecting which texts are understood.
const char* const s_channelModeDisplayNames[8] = {
    "Left + Right", "Left", "Right", "Mid", "Side", "Mid + Side", "Left + Right (neg)", "Surround",
};
const char* const s_channelModeShortNames[8] = {
    "L+R", "L", "R", "M", "S", "M+S", "L+R-", "7.1",
};
// English source texts, which YGetChannelModeHelpText passes through YTranslate. An edit here
// changes the text that is looked up for translation.
const char* const s_channelModeDescriptions[8] = {
    "Default setting for stereo (or mono) processing.",
    "Processes the left channel only.",
    "Processes the right channel only.",
    "Processes mono content.",
    "Processes stereo content.",
    "Processes mono & stereo contents separately.",
    "Processes both channels, but inverts the right one.",
    "Surround processing of up to 8 channels.",
};

// Filter-type properties, indexed by the type 0 to 10.
constexpr bool s_hasGain[11] = {true,  true,  true,  false, false, false,
                                false, false, false, false, false};
// True for 3 to 6, 9 and 10: the low-pass, high-pass and all-pass types, including their "6"
// variants.
constexpr bool s_hasOrder[11] = {false, false, false, true, true, true,
                                 true,  false, false, true, true};
// False for 5, 6 and 10 alone, the three types whose names end in "6".
constexpr bool s_hasQ[11] = {true, true, true, true, true, false, false, true, true, true, false};
// Gives the rows Peak; LowShelf, HighShelf; LowPass, HighPass; LowPass6, HighPass6; BandPass,
// Notch; AllPass, AllPass6. A true entry opens a row, and the false one after it continues that
// row.
constexpr bool s_startsButtonRow[11] = {true,  true, false, true, false, true,
                                        false, true, false, true, false};

// The range is tested before the array is read, so a type of -1 or 11 has no property instead of
// reading outside the table. Taking the array by reference to its full type makes a table of
// another length fail to compile.
bool Property(const bool (&table)[11], int32_t type)
{
    return type >= 0 && type < 11 && table[type];
}

// Serves the three channel-mode wordings. The length 8 is part of the parameter type, so an array
// that gains or loses an entry no longer compiles here until this bound is changed as well. A mode
// outside 0 to 7 gives an empty text.
YString TextOf(const char* const (&names)[8], int32_t mode)
{
    return mode >= 0 && mode < 8 ? YString::FromLiteral(names[mode]) : YString();
}

// The value of the name equal to a non-empty text among the first Count names,
// or -1. Each name array has its own table, built on the first call.
template <const auto& Names, int Count = static_cast<int>(std::size(Names))>
int32_t Lookup(const YString& text)
{
    // One static exists per combination of Names and Count, so a shortened count gets an index of
    // its own. The language guarantees a single initialisation even when threads arrive together,
    // and later calls just read. The index keeps a pointer to Names, which must therefore be an
    // array that lives as long as the program.
    static const YIdentifierTable<Count> table(Names);
    return table.Find(text);
}

// The lenient way in: empty and unknown texts both give the fallback, so a caller cannot tell a
// bad text from the fallback's own name. A Count below the array's size hides the last names from
// parsing while they remain available for output.
template <const auto& Names, int Count = static_cast<int>(std::size(Names))>
int32_t Parse(const YString& text, int32_t fallback = 0)
{
    // Settled before Lookup, so an empty text never causes the index to be built.
    if (text.IsEmpty())
        return fallback;
    int32_t value = Lookup<Names, Count>(text);
    // Lookup reports a miss as -1, which must not leave this function because callers use the
    // result as an enumeration value.
    return value < 0 ? fallback : value;
}

// The strict way in: an empty text still counts as "not given" and yields the value passed as
// empty, but an unknown one throws. It has no Count parameter, so all names of the array are
// accepted.
template <const auto& Names>
int32_t ParseOrThrow(const YString& text, const char* message, int32_t empty = 0)
{
    if (text.IsEmpty())
        return empty;
    int32_t value = Lookup<Names>(text);
    // The message needs a "{0}" placeholder, because YFormat drops a value that has no place in
    // the format. The rejected text is inserted as a value and not parsed as a format, so braces
    // inside it appear unchanged.
    if (value < 0)
        throw YException(YFormat(YString::FromLiteral(message)).Arg(text).ToString());
    return value;
}
} // namespace

// Here and in the tables below, the count is taken from the array itself, so it follows when the
// array's declared size changes. The declared size must match the list of names: a larger one
// would leave null pointers at the end, which would be counted as names.
const YNameTable YFilterTypeNames{s_filterTypes, static_cast<int32_t>(std::size(s_filterTypes))};
const YNameTable YLowPassTypeNames{s_lowPassTypes, static_cast<int32_t>(std::size(s_lowPassTypes))};
const YNameTable YHighPassTypeNames{s_highPassTypes,
                                    static_cast<int32_t>(std::size(s_highPassTypes))};
const YNameTable YThreadPriorityNames{s_threadPriorities,
                                      static_cast<int32_t>(std::size(s_threadPriorities))};
const YNameTable YEditorModeNames{s_editorModes, static_cast<int32_t>(std::size(s_editorModes))};
const YNameTable YEnvelopePointTypeNames{s_envelopePointTypes,
                                         static_cast<int32_t>(std::size(s_envelopePointTypes))};
const YNameTable YEnvelopeSmoothingTypeNames{
    s_envelopeSmoothingTypes, static_cast<int32_t>(std::size(s_envelopeSmoothingTypes))};
const YNameTable YHorizontalObjectLayoutNames{
    s_horizontalObjectLayouts, static_cast<int32_t>(std::size(s_horizontalObjectLayouts))};
const YNameTable YVerticalObjectLayoutNames{
    s_verticalObjectLayouts, static_cast<int32_t>(std::size(s_verticalObjectLayouts))};
const YNameTable YBitmapFillNames{s_bitmapFills, static_cast<int32_t>(std::size(s_bitmapFills))};
const YNameTable YColorOpNames{s_colorOps, static_cast<int32_t>(std::size(s_colorOps))};
// Publishes all ten names, one more than YParseSignalWindowType accepts, so value 9 has a name
// here that does not parse back.
const YNameTable YSignalWindowTypeNames{s_signalWindowTypes,
                                        static_cast<int32_t>(std::size(s_signalWindowTypes))};
const YNameTable YSignalGeneratorModeNames{s_signalGeneratorModes,
                                           static_cast<int32_t>(std::size(s_signalGeneratorModes))};
const YNameTable YControlTypeNames{s_controlTypes, static_cast<int32_t>(std::size(s_controlTypes))};
const YNameTable YCaptionTypeNames{s_captionTypes, static_cast<int32_t>(std::size(s_captionTypes))};
// Includes "yyy" at 3 and "xxx" at 7, which keep the later names at their positions. Dropping them
// would shift "center,top" from 4 to 3.
const YNameTable YAlignmentNames{s_alignments, static_cast<int32_t>(std::size(s_alignments))};
const YNameTable YModalValueNames{s_modalValues, static_cast<int32_t>(std::size(s_modalValues))};
const YNameTable YCheckBoxStateNames{s_checkBoxStates,
                                     static_cast<int32_t>(std::size(s_checkBoxStates))};
const YNameTable YStyleSizeNames{s_styleSizes, static_cast<int32_t>(std::size(s_styleSizes))};
const YNameTable YStdCursorNames{s_stdCursors, static_cast<int32_t>(std::size(s_stdCursors))};
const YNameTable YStdFontNames{s_stdFonts, static_cast<int32_t>(std::size(s_stdFonts))};
const YNameTable YStdIconNames{s_stdIcons, static_cast<int32_t>(std::size(s_stdIcons))};
const YNameTable YStdBitmapNames{s_stdBitmaps, static_cast<int32_t>(std::size(s_stdBitmaps))};
const YNameTable YStdColorNames{s_stdColors, static_cast<int32_t>(std::size(s_stdColors))};
// Holds the parsed wordings and not the display names; YGetChannelModeText reads from it.
const YNameTable YChannelModeNames{s_channelModes, static_cast<int32_t>(std::size(s_channelModes))};
const YNameTable YLanguageNames{s_languages, static_cast<int32_t>(std::size(s_languages))};
const YNameTable YCountryNames{s_countries, static_cast<int32_t>(std::size(s_countries))};
const YNameTable YRangeModeNames{s_rangeModes, static_cast<int32_t>(std::size(s_rangeModes))};
const YNameTable YNoteControllerModeNames{s_noteControllerModes,
                                          static_cast<int32_t>(std::size(s_noteControllerModes))};
const YNameTable YMultiParameterModeNames{s_multiParameterModes,
                                          static_cast<int32_t>(std::size(s_multiParameterModes))};
const YNameTable YMultiParameterValueModeNames{
    s_multiParameterValueModes, static_cast<int32_t>(std::size(s_multiParameterValueModes))};
const YNameTable YSpectralAnalyzerChannelModeNames{
    s_spectralAnalyzerChannelModes,
    static_cast<int32_t>(std::size(s_spectralAnalyzerChannelModes))};

// "AllPass" gives 9 and "AllPass6" gives 10. Empty or unknown text gives 0, "Peak", which is a
// working filter type and not an error mark.
int32_t YParseFilterType(const YString& text)
{
    return Parse<s_filterTypes>(text);
}

// "LP 36" gives 3. A number without an entry, such as "LP 30", is not rounded to a neighbour but
// gives 0, "LP 6".
int32_t YParseLowPassType(const YString& text)
{
    return Parse<s_lowPassTypes>(text);
}

// The prefix letters count: "HP 36" gives 3, while "LP 36" is unknown here and gives 0.
int32_t YParseHighPassType(const YString& text)
{
    return Parse<s_highPassTypes>(text);
}

int32_t YParseLanguage(const YString& text)
{
    return Parse<s_languages>(text);
}

int32_t YParseCountry(const YString& text)
{
    return Parse<s_countries>(text);
}

// Empty or unknown text gives 0, "Idle", and not "Normal"; a caller that wants normal priority for
// a missing setting has to test for that itself.
int32_t YParseThreadPriority(const YString& text)
{
    return Parse<s_threadPriorities>(text);
}

int32_t YParseEditorMode(const YString& text)
{
    return Parse<s_editorModes>(text);
}

int32_t YParseEnvelopePointType(const YString& text)
{
    return Parse<s_envelopePointTypes>(text);
}

int32_t YParseEnvelopeSmoothingType(const YString& text)
{
    return Parse<s_envelopeSmoothingTypes>(text);
}

int32_t YParseHorizontalObjectLayout(const YString& text)
{
    return Parse<s_horizontalObjectLayouts>(text);
}

int32_t YParseVerticalObjectLayout(const YString& text)
{
    return Parse<s_verticalObjectLayouts>(text);
}

// The 9 keeps "DirectSound" out of the index, so that text gives 0, "Rectangular", while "Kaiser"
// at 8 is the last name understood. A new window type that should parse must come before
// "DirectSound", with this count raised.
int32_t YParseSignalWindowType(const YString& text)
{
    return Parse<s_signalWindowTypes, 9>(text);
}

int32_t YParseSignalGeneratorMode(const YString& text)
{
    return Parse<s_signalGeneratorModes>(text);
}

int32_t YParseControlType(const YString& text)
{
    return Parse<s_controlTypes>(text);
}

int32_t YParseCaptionType(const YString& text)
{
    return Parse<s_captionTypes>(text);
}

// Empty or unknown text gives 0, "none", so a misspelled answer never turns into "ok" or "yes".
int32_t YParseModalValue(const YString& text)
{
    return Parse<s_modalValues>(text);
}

// Two-state words other than "on" and "off" are not understood: "true" or "1" gives 0, "off".
int32_t YParseCheckBoxState(const YString& text)
{
    return Parse<s_checkBoxStates>(text);
}

int32_t YParseStyleSize(const YString& text)
{
    return Parse<s_styleSizes>(text);
}

int32_t YParseStdCursor(const YString& text)
{
    return Parse<s_stdCursors>(text);
}

int32_t YParseStdFont(const YString& text)
{
    return Parse<s_stdFonts>(text);
}

// Unknown text gives 0, "left", so a misspelled icon name shows up as that icon and not as a
// missing one.
int32_t YParseStdIcon(const YString& text)
{
    return Parse<s_stdIcons>(text);
}

int32_t YParseStdBitmap(const YString& text)
{
    return Parse<s_stdBitmaps>(text);
}

int32_t YParseStdColor(const YString& text)
{
    return Parse<s_stdColors>(text);
}

// Reads the wordings of s_channelModes. "Mono" gives 3, but the display name "Mid" is unknown and
// gives 0, "Left + Right".
int32_t YParseChannelMode(const YString& text)
{
    return Parse<s_channelModes>(text);
}

int32_t YParseRangeMode(const YString& text)
{
    return Parse<s_rangeModes>(text);
}

int32_t YParseNoteControllerMode(const YString& text)
{
    return Parse<s_noteControllerModes>(text);
}

int32_t YParseMultiParameterMode(const YString& text)
{
    return Parse<s_multiParameterModes>(text);
}

int32_t YParseMultiParameterValueMode(const YString& text)
{
    return Parse<s_multiParameterValueModes>(text);
}

// The one lenient parser with a fallback other than 0: empty or unknown text gives 2, "Mix".
int32_t YParseSpectralAnalyzerChannelMode(const YString& text)
{
    return Parse<s_spectralAnalyzerChannelModes>(text, 2);
}

// Throws YException on an unknown name: "Tile" gives "Invalid YBitmapFill identifier to parse
// (Tile)." Empty text gives 0, "Stretch". The results are 0 to 3, so the narrowing cast loses
// nothing.
uint8_t YParseBitmapFill(const YString& text)
{
    return static_cast<uint8_t>(
        ParseOrThrow<s_bitmapFills>(text, "Invalid YBitmapFill identifier to parse ({0})."));
}

// Empty text gives 1, "Alphablend", while "None" must be written out to get 0. An unknown name
// throws.
int32_t YParseColorOp(const YString& text)
{
    return ParseOrThrow<s_colorOps>(text, "Invalid YColorOp identifier to parse ({0}).", 1);
}

// The value is the horizontal part (center 0, left 1, right 2) plus 4 times the vertical part
// (center 0, top 1, bottom 2), so "right,bottom" gives 2 + 4 * 2 = 10. Empty text gives 0, centred
// both ways, and an unknown name throws.
uint8_t YParseAlignment(const YString& text)
{
    return static_cast<uint8_t>(
        ParseOrThrow<s_alignments>(text, "Invalid YAlignment identifier to parse ({0})."));
}

// Returns the wording that YParseChannelMode reads back, which makes it the one to use for text
// that will be parsed again; the display and short names do not all survive that trip.
YString YGetChannelModeText(int32_t mode)
{
    return YChannelModeNames.Text(mode);
}

// True for types 0 to 2, the peak and the two shelves; false for the other types and for numbers
// outside the table.
bool YFilterTypeHasGain(int32_t type)
{
    return Property(s_hasGain, type);
}

bool YFilterTypeHasOrder(int32_t type)
{
    return Property(s_hasOrder, type);
}

bool YFilterTypeHasQ(int32_t type)
{
    return Property(s_hasQ, type);
}

// The answer does not depend on the type, so numbers outside 0 to 10 get it too.
bool YFilterTypeGainIsPercent(int32_t)
{
    return false;
}

// Meant for walking the types in ascending order, since a row is described just by where it
// starts: 3 opens a row and 4 joins it.
bool YFilterTypeStartsButtonRow(int32_t type)
{
    return Property(s_startsButtonRow, type);
}

// Mode 3 gives "Mid". The result is not translated here, and a mode outside 0 to 7 gives an empty
// text.
YString YGetChannelModeDisplayName(int32_t mode)
{
    return TextOf(s_channelModeDisplayNames, mode);
}

YString YGetChannelModeShortName(int32_t mode)
{
    return TextOf(s_channelModeShortNames, mode);
}

// Gives the English text; a caller that shows it directly has to translate it, as
// YGetChannelModeHelpText does.
YString YGetChannelModeDescription(int32_t mode)
{
    return TextOf(s_channelModeDescriptions, mode);
}

// Builds a small piece of markup with the name in bold and the description in a paragraph below.
// Mode 1 gives "<p><b>Left</b><p>" followed by the translation of "Processes the left channel
// only."
YString YGetChannelModeHelpText(int32_t mode)
{
    YString text("<p><b>");
    // The name goes in as it stands and just the description is translated. For a mode outside 0
    // to 7 the name is empty, but the tags around it remain, so the result is never an empty text.
    text.Append(YGetChannelModeDisplayName(mode));
    text.AppendAnsi("</b><p>");
    text.Append(YTranslate(YGetChannelModeDescription(mode)));
    return text;
}
