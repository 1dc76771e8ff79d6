// foundation/forms/ThemeRules.cpp
#include "ThemeRules.h"

#include "uzTheme.h"

namespace {

using K = TControlKind;
// INT_MIN as a tag: FormColor and Look treat an entry with this tag as matching every tag a form
// or control has.
constexpr int kAny = TThemeRules::kAnyTag;

// Splits a 0xRRGGBB literal into its channels for RGB, so 0xB1BBC5 gives red 0xB1, green 0xBB and
// blue 0xC5; being constexpr, the named colours below are fixed at compile time.
constexpr TColor Hex(int rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// kFC is used only by the default theme, and kDarkGrey, kLightGrey and kSteel only by the black
// one; kGhostWhite is shared, as a Tag -9 form colour and in grid palettes.
constexpr TColor kFC = Hex(0xFCFCFC);
constexpr TColor kGhostWhite = Hex(0xF8F8FF);
constexpr TColor kDarkGrey = Hex(0x484848);
constexpr TColor kLightGrey = Hex(0xE4E4E4);
constexpr TColor kSteel = Hex(0xB1BBC5);

// Built by hand rather than from Tones: it leans on system colours such as clBtnFace and
// clBtnText, and some rules differ from TonedTheme's, e.g. its plain Tag 0 panel is transparent,
// its Tag -9 Raize group box has a rule and its tool buttons get rules of their own.
TThemeRules DefaultTheme() {
    TThemeRules t;
    t.Key = "default";
    // Only these four form tags get a colour; FormColor returns nullopt for any other, e.g. a form
    // tagged -3.
    t.FormColors = {{0, clBtnFace}, {-1, kFC}, {-2, clBtnFace}, {-9, clBtnFace}};
    t.ContainerText = clBlack;
    // Each entry pairs a parent colour with the font a radio group takes on it: on a kFC or
    // clBtnFace parent the text is black.
    t.RadioGroup = {{kFC, clBlack}, {clBtnFace, clBlack}};
    // In TGridPalette's order: black titles, grid colour unchanged (clNone), white and ghost-white
    // zebra rows with black zebra text, then the selected cell's brush and font.
    t.Grid = {clBlack, clNone, clWhite, kGhostWhite, clBlack, -1, -1};

    const auto panel = [](TColor color) {
        return TLook{.Color = color, .FontColor = clBlack, .Fill = TFill::Opaque, .StyleChildren = true};
    };
    // Add stores one rule per listed tag, so the size panel gets the same look under Tag 0 and Tag
    // -9, while a tag such as -2 finds no rule.
    t.Add(K::RzSizePanel, {0, -9}, panel(clBtnFace));
    t.Add(K::RzSizePanel, {-1}, panel(kFC));
    t.Add(K::RzPanel, {0, -9}, panel(clBtnFace));
    t.Add(K::RzPanel, {-1}, panel(kFC));
    t.Add(K::RzToolbar, {0}, {.Color = kFC, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::RzToolbar, {-1, -2}, {.Color = clBtnFace, .Fill = TFill::Opaque, .StyleChildren = true});
    // Both Raize list kinds get identical rules; the class library's lists below differ only in
    // using clWindowText at Tags 0 and -1.
    for (const K list : {K::RzListBox, K::RzListView}) {
        t.Add(list, {0, -1}, {.Color = kFC, .FontColor = clBlack});
        t.Add(list, {-2}, {.Color = clBtnFace, .FontColor = clBlack});
    }
    // Tag 0 leaves the page control transparent while -1 and -2 paint it opaque; all three write
    // the selected tab's text in clBtnText.
    t.Add(K::RzPageControl, {0},
          {.Color = kFC, .Fill = TFill::Transparent, .StyleChildren = true, .SelectedTabText = clBtnText});
    t.Add(K::RzPageControl, {-1, -2},
          {.Color = clBtnFace, .Fill = TFill::Opaque, .StyleChildren = true, .SelectedTabText = clBtnText});
    t.Add(K::RzGroupBox, {0},
          {.Color = clBtnFace, .FontColor = clBtnText, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::RzGroupBox, {-1, -9},
          {.Color = clBtnFace, .FontColor = clWindowText, .Fill = TFill::Opaque, .StyleChildren = true});
    // An empty TLook: Look finds this rule for every tag, but every colour in it is clNone and its
    // Fill is Leave.
    t.Add(K::RzRadioGroup, {kAny}, {});
    t.Add(K::RzToolButton, {0}, {.FontColor = clBlack, .Fill = TFill::Transparent});
    t.Add(K::RzToolButton, {-1}, {.FontColor = clBlack, .Fill = TFill::Opaque});
    t.Add(K::RzDBGrid, {kAny}, {.FontColor = clBlack, .AlternateRows = clBtnFace});
    t.Add(K::RzRichEdit, {kAny}, {.Color = clWhite});
    // Unlike the Raize panel, the plain panel at Tags 0 and -9 is given a colour yet set
    // Transparent.
    t.Add(K::Panel, {0, -9},
          {.Color = clBtnFace, .FontColor = clBlack, .Fill = TFill::Transparent, .StyleChildren = true});
    t.Add(K::Panel, {-1}, {.Color = kFC, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::ToolBar, {kAny}, {.Color = clBtnFace, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::TreeView, {0, -2}, {.Color = kFC, .FontColor = clBlack});
    t.Add(K::TreeView, {-1}, {.Color = clBtnFace});
    for (const K list : {K::ListBox, K::ListView}) {
        t.Add(list, {0, -1}, {.Color = kFC, .FontColor = clWindowText});
        t.Add(list, {-2}, {.Color = clBtnFace, .FontColor = clBlack});
    }
    t.Add(K::GroupBox, {0, -1},
          {.Color = clBtnFace, .FontColor = clBlack, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::Memo, {0}, {.Color = clWhite});
    t.Add(K::Memo, {-1}, {.Color = clBtnFace});
    t.Add(K::RichEdit, {kAny}, {.Color = clWhite});
    t.Add(K::SynEdit, {kAny}, {.Color = clWhite});
    t.Add(K::BitBtn, {kAny}, {.FontColor = clBlack});
    t.Add(K::Splitter, {kAny}, {.Color = clBtnFace});
    t.Add(K::StaticText, {kAny}, {.FontColor = clBtnFace});
    return t;
}

// The tones and the few exceptions of the themes that share one rule set.
struct Tones {
    const char* key;
    // The four tones most rules draw on: base for Tag 0 forms and Tag -2 lists, accent for Tag -1
    // forms and the Tag 0 surfaces of toolbars, lists and memos, light for most panels and group
    // boxes, and text for container text.
    TColor base, accent, light, text;
    // The Tag -9 form colour, kept apart because it need not equal any of the four tones.
    TColor formTag9;
    TColor listText;        // Raize lists, Tag 0
    TColor listAltText;     // Raize lists, Tag -2
    TColor stdListAltText;  // the class library's lists, Tag -2
    TColor tabText;         // selected tab of a page control, Tag -1 and -2
    TColor groupText;       // Raize group boxes
    TColor editorColor;     // rich edits and SQL editors
    TGridPalette grid;
};

// Builds each of the five toned themes, white and the four coloured ones, so all five give rules
// to the same kinds and tags and differ only in colours.
TThemeRules TonedTheme(const Tones& s) {
    TThemeRules t;
    t.Key = s.key;
    // Form tags 0, -1, -2 and -9 take base, accent, light and formTag9 in that order; any other
    // tag finds no colour.
    t.FormColors = {{0, s.base}, {-1, s.accent}, {-2, s.light}, {-9, s.formTag9}};
    t.ContainerText = s.text;
    // A radio group on the accent or the light tone gets the theme's text colour; in the white
    // theme the accent is white, so this covers a white parent too.
    t.RadioGroup = {{s.accent, s.text}, {s.light, s.text}};
    t.Grid = s.grid;

    const auto panel = [&](TColor color) {
        return TLook{.Color = color, .FontColor = s.text, .Fill = TFill::Opaque, .StyleChildren = true};
    };
    for (const K kind : {K::RzSizePanel, K::RzPanel}) {
        t.Add(kind, {0, -9}, panel(s.light));
        t.Add(kind, {-1}, panel(s.accent));
    }
    t.Add(K::RzToolbar, {0}, {.Color = s.accent, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::RzToolbar, {-1, -2}, {.Color = s.light, .Fill = TFill::Opaque, .StyleChildren = true});
    for (const K list : {K::RzListBox, K::RzListView}) {
        t.Add(list, {0, -1}, {.Color = s.accent, .FontColor = s.listText});
        // Tag -2 lists sit on the base tone with their own text colour, listAltText for Raize
        // lists and stdListAltText for the class library's.
        t.Add(list, {-2}, {.Color = s.base, .FontColor = s.listAltText});
    }
    t.Add(K::RzPageControl, {0},
          {.Color = s.accent, .Fill = TFill::Transparent, .StyleChildren = true, .SelectedTabText = clMaroon});
    t.Add(K::RzPageControl, {-1, -2},
          {.Color = s.light, .Fill = TFill::Opaque, .StyleChildren = true, .SelectedTabText = s.tabText});
    t.Add(K::RzGroupBox, {0, -1},
          {.Color = s.light, .FontColor = s.groupText, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::RzRadioGroup, {kAny}, {});
    t.Add(K::RzDBGrid, {kAny}, {.FontColor = s.text, .AlternateRows = s.light});
    t.Add(K::RzRichEdit, {kAny}, {.Color = clWhite});
    // The plain panel splits what the Raize panels share: Tag 0 takes the text tone as its font,
    // while -1 and -9 leave the font as designed.
    t.Add(K::Panel, {0}, {.Color = s.light, .FontColor = s.text, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::Panel, {-1}, {.Color = s.accent, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::Panel, {-9}, {.Color = s.light, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::ToolBar, {0}, {.Color = s.accent, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::ToolBar, {-1, -2}, {.Color = s.light, .Fill = TFill::Opaque, .StyleChildren = true});
    // Tree views at Tags 0 and -2 and the class library's lists at 0 and -1 use black text in
    // every toned theme.
    t.Add(K::TreeView, {0, -2}, {.Color = s.accent, .FontColor = clBlack});
    t.Add(K::TreeView, {-1}, {.Color = s.light});
    for (const K list : {K::ListBox, K::ListView}) {
        t.Add(list, {0, -1}, {.Color = s.accent, .FontColor = clBlack});
        t.Add(list, {-2}, {.Color = s.base, .FontColor = s.stdListAltText});
    }
    t.Add(K::GroupBox, {0, -1}, {.Color = s.light, .FontColor = clBlack, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::Memo, {0}, {.Color = s.accent});
    t.Add(K::Memo, {-1}, {.Color = s.light});
    // Rich edits and SQL editors share editorColor: white in the white theme, the light tone in
    // the four coloured ones.
    t.Add(K::RichEdit, {kAny}, {.Color = s.editorColor});
    t.Add(K::SynEdit, {kAny}, {.Color = s.editorColor});
    t.Add(K::BitBtn, {kAny}, {.FontColor = s.text});
    t.Add(K::Splitter, {kAny}, {.Color = clBtnFace});
    t.Add(K::StaticText, {kAny}, {.FontColor = clHotLight});
    return t;
}

// Blend(A, B, 10), as the grid palettes name their zebra colours.
TColor Blend(TColor a, TColor b) {
    return BlendColors(a, b, 10);
}

// Base and accent are both white here and so is formTag9, so forms at Tags 0, -1 and -9 are all
// white and only Tag -2 takes the light tone.
TThemeRules WhiteTheme() {
    const TColor light = Hex(0xFAFAFA);
    return TonedTheme({.key = "branco",
                       .base = clWhite,
                       .accent = clWhite,
                       .light = light,
                       .text = clBlack,
                       .formTag9 = clWhite,
                       .listText = clBlack,
                       .listAltText = clBlack,
                       .stdListAltText = clBlack,
                       .tabText = clBlack,
                       .groupText = clBlack,
                       .editorColor = clWhite,
                       .grid = {clBlack, clNone, clWhite, Blend(clBtnFace, light), clBlack, Hex(0xADD8E6), clBlack}});
}

// The four coloured themes: base, accent and light tones with the text colour of their containers.
TThemeRules BlueTheme() {
    // The light tone is the editors' colour and one side of both blended zebra colours.
    const TColor light = Hex(0xDFF0FF);
    // Black list text at Tag 0, white at -2 on the base tone, and maroon for the class library's
    // Tag -2 lists.
    return TonedTheme(
        {.key = "azul",
         .base = Hex(0x4169E1),
         .accent = Hex(0xAED0FF),
         .light = light,
         .text = clBlue,
         .formTag9 = kGhostWhite,
         .listText = clBlack,
         .listAltText = clWhite,
         .stdListAltText = clMaroon,
         .tabText = clBlue,
         .groupText = clBlack,
         .editorColor = light,
         .grid = {clBlue, clWhite, Blend(clBtnFace, light), Blend(clBlack, light), clBlack, Hex(0xF0E68C), clBlack}});
}

TThemeRules GreenTheme() {
    const TColor light = Hex(0xE9FCF7);
    // The same text choices as the blue theme, with green wherever blue stands there.
    return TonedTheme(
        {.key = "verde",
         .base = Hex(0x2E8B57),
         .accent = Hex(0xCCE6D7),
         .light = light,
         .text = clGreen,
         .formTag9 = kGhostWhite,
         .listText = clBlack,
         .listAltText = clWhite,
         .stdListAltText = clMaroon,
         .tabText = clGreen,
         .groupText = clBlack,
         .editorColor = light,
         .grid = {clGreen, clWhite, Blend(clBtnFace, light), Blend(clBlack, light), clBlack, Hex(0xFFEFD5), clBlack}});
}

TThemeRules SilverTheme() {
    const TColor light = Hex(0xDCDCDC);
    // Unlike the other coloured themes, its Tag -9 form takes clBtnFace, its normal zebra rows
    // ghost white rather than a blend, and its standard Tag -2 lists white text.
    return TonedTheme(
        {.key = "prata",
         .base = Hex(0x696969),
         .accent = clSilver,
         .light = light,
         .text = clBlack,
         .formTag9 = clBtnFace,
         .listText = clBlack,
         .listAltText = clWhite,
         .stdListAltText = clWhite,
         .tabText = clBlack,
         .groupText = clBlack,
         .editorColor = light,
         .grid = {clBlack, clWhite, kGhostWhite, Blend(clBlack, light), clBlack, Hex(0xFFA500), clBlack}});
}

TThemeRules GoldTheme() {
    const TColor light = Hex(0xFAFAD2);
    // Maroon for containers, Tag 0 Raize lists and Raize group boxes, but black on the selected
    // tab at Tags -1 and -2.
    return TonedTheme(
        {.key = "ouro",
         .base = Hex(0xDAA520),
         .accent = Hex(0xFFD700),
         .light = light,
         .text = clMaroon,
         .formTag9 = kGhostWhite,
         .listText = clMaroon,
         .listAltText = clWhite,
         .stdListAltText = clWhite,
         .tabText = clBlack,
         .groupText = clMaroon,
         .editorColor = light,
         .grid = {clMaroon, clWhite, Blend(clBtnFace, light), Blend(clBlack, light), clBlack, Hex(0xFFD700), clBlack}});
}

// Built by hand from three greys and ghost white, with text chosen per surface: white on dark
// grey, black on light grey and ghost white.
TThemeRules BlackTheme() {
    TThemeRules t;
    t.Key = "negro";
    // One kAnyTag entry, so FormColor returns ghost white for every tag, e.g. 0, -1 or 5.
    t.FormColors = {{kAny, kGhostWhite}};
    // ContainerText stays clNone here, so a container's text follows its own font colour, while
    // buttons, edits and combo boxes inside it get black.
    t.BlackControlText = true;
    t.RadioGroup = {{kDarkGrey, clWhite}, {kLightGrey, clBlack}};
    t.Grid = {clMaroon, kGhostWhite, kSteel, kDarkGrey, clWhite, Hex(0xF5DEB3), clBlack};

    const auto opaque = [](TColor color, TColor text) {
        return TLook{.Color = color, .FontColor = text, .Fill = TFill::Opaque, .StyleChildren = true};
    };
    t.Add(K::RzSizePanel, {0}, opaque(kLightGrey, clBlack));
    t.Add(K::RzSizePanel, {-1}, opaque(kDarkGrey, clWhite));
    t.Add(K::RzSizePanel, {-9}, opaque(kGhostWhite, clBlack));
    // Black, not white, text on the light grey of Tag 0: white on it could not be read.
    t.Add(K::RzPanel, {0}, opaque(kLightGrey, clBlack));
    t.Add(K::RzPanel, {-1}, opaque(kDarkGrey, clWhite));
    t.Add(K::RzPanel, {-9}, opaque(kGhostWhite, clBlack));
    // Tags 0 and -1 share the steel toolbar with white text; -2 gets light grey with black.
    t.Add(K::RzToolbar, {0, -1}, opaque(kSteel, clWhite));
    t.Add(K::RzToolbar, {-2}, opaque(kLightGrey, clBlack));
    // The Raize list box and list view differ at Tag 0: steel with black text for the box, dark
    // grey with white for the view.
    t.Add(K::RzListBox, {0}, {.Color = kSteel, .FontColor = clBlack});
    t.Add(K::RzListBox, {-1}, {.Color = kGhostWhite, .FontColor = clBlack});
    t.Add(K::RzListBox, {-2}, {.Color = kDarkGrey, .FontColor = clWhite});
    t.Add(K::RzListView, {0, -2}, {.Color = kDarkGrey, .FontColor = clWhite});
    t.Add(K::RzListView, {-1}, {.Color = kGhostWhite, .FontColor = clBlack});
    t.Add(K::RzPageControl, {0},
          {.Color = kDarkGrey,
           .FontColor = clWhite,
           .Fill = TFill::Transparent,
           .StyleChildren = true,
           .SelectedTabText = clWhite});
    t.Add(K::RzPageControl, {-1},
          {.Color = kGhostWhite,
           .FontColor = clBlack,
           .Fill = TFill::Opaque,
           .StyleChildren = true,
           .SelectedTabText = clBlack});
    t.Add(K::RzPageControl, {-2},
          {.Color = kLightGrey,
           .FontColor = clBlack,
           .Fill = TFill::Opaque,
           .StyleChildren = true,
           .SelectedTabText = clBlack});
    // Only Tags 0 and -1 have a rule, so Look returns nullopt for a Raize group box at -2 or -9.
    t.Add(K::RzGroupBox, {0, -1}, opaque(kGhostWhite, clBlack));
    t.Add(K::RzRadioGroup, {kAny}, {});
    t.Add(K::RzToolButton, {0}, {.FontColor = clWhite, .Fill = TFill::Transparent});
    t.Add(K::RzToolButton, {-1}, {.FontColor = clBlack, .Fill = TFill::Opaque});
    t.Add(K::RzDBGrid, {kAny}, {.FontColor = clBlack, .AlternateRows = kLightGrey});
    t.Add(K::RzRichEdit, {kAny}, {.Color = clWindow});
    t.Add(K::Panel, {0, -9}, opaque(kGhostWhite, clBlack));
    t.Add(K::Panel, {-1}, opaque(kDarkGrey, clWhite));
    t.Add(K::ToolBar, {0, -1}, {.Color = kSteel, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::ToolBar, {-2}, {.Color = kLightGrey, .Fill = TFill::Opaque, .StyleChildren = true});
    t.Add(K::TreeView, {0, -2}, {.Color = kSteel, .FontColor = clWhite});
    t.Add(K::TreeView, {-1}, {.Color = kGhostWhite, .FontColor = clBlack});
    t.Add(K::ListBox, {0}, {.Color = kSteel, .FontColor = clBlack});
    t.Add(K::ListBox, {-1}, {.Color = kGhostWhite, .FontColor = clBlack});
    t.Add(K::ListBox, {-2}, {.Color = kDarkGrey, .FontColor = clWhite});
    t.Add(K::ListView, {0, -2}, {.Color = kDarkGrey, .FontColor = clWhite});
    t.Add(K::ListView, {-1}, {.Color = kGhostWhite, .FontColor = clBlack});
    t.Add(K::GroupBox, {0, -1}, opaque(kGhostWhite, clBlack));
    t.Add(K::Memo, {0, -1}, {.Color = kGhostWhite});
    t.Add(K::RichEdit, {kAny}, {.Color = kGhostWhite});
    t.Add(K::SynEdit, {kAny}, {.Color = kGhostWhite});
    t.Add(K::BitBtn, {kAny}, {.FontColor = clBlack});
    t.Add(K::Splitter, {kAny}, {.Color = clBtnFace});
    // The only theme whose static text is white.
    t.Add(K::StaticText, {kAny}, {.FontColor = clWhite});
    return t;
}

}  // namespace

// Appends one Rule per tag in the list's order; an empty list adds nothing, and a tag repeated for
// the same kind is stored but never returned, because Look stops at the first match.
void TThemeRules::Add(TControlKind kind, std::initializer_list<int> tags, const TLook& look) {
    for (const int tag : tags) Rules.push_back({kind, tag, look});
}

// Scans in insertion order and returns the first entry whose tag equals tag or is kAnyTag, so a
// kAnyTag entry hides every entry after it; no match gives nullopt.
std::optional<TColor> TThemeRules::FormColor(int tag) const {
    for (const auto& [t, color] : FormColors)
        if (t == tag || t == kAnyTag) return color;
    return std::nullopt;
}

// The same first-match scan over Rules, with the kind matched exactly and the tag exactly or
// through kAnyTag; in the default theme Look(RzToolButton, -2) finds nothing and returns nullopt.
std::optional<TLook> TThemeRules::Look(TControlKind kind, int tag) const {
    for (const Rule& rule : Rules)
        if (rule.kind == kind && (rule.tag == tag || rule.tag == kAnyTag)) return rule.look;
    return std::nullopt;
}

// Built once on the first call and returned by reference, so every caller sees the same vector.
const std::vector<TControlKind>& ThemeKindOrder() {
    static const std::vector<TControlKind> order = {
        K::RzSizePanel,  K::RzPanel,      K::RzToolbar, K::RzListBox,   K::RzListView, K::RzPageControl, K::RzGroupBox,
        K::RzRadioGroup, K::RzToolButton, K::RzDBGrid,  K::RzRichEdit,  K::bzDBGrid,   K::Panel,         K::ToolBar,
        K::TreeView,     K::ListBox,      K::ListView,  K::PageControl, K::GroupBox,   K::Memo,          K::RichEdit,
        K::SynEdit,      K::BitBtn,       K::Splitter,  K::StaticText};
    return order;
}

const std::vector<TControlKind>& CompanionKindOrder() {
    static const std::vector<TControlKind> order = {K::RzCheckBox, K::RzRadioButton, K::RzButton,    K::RzEdit,
                                                    K::RzLabel,    K::RzComboBox,    K::bsComboBox,  K::RadioButton,
                                                    K::BitBtn,     K::Edit,          K::LabeledEdit, K::Label};
    return order;
}

// The seven themes are built once, on the first call; the default comes first, the black theme
// last, and no key repeats.
const std::vector<TThemeRules>& Themes() {
    static const std::vector<TThemeRules> themes = {
        DefaultTheme(), WhiteTheme(), BlueTheme(), GreenTheme(), SilverTheme(), GoldTheme(), BlackTheme(),
    };
    return themes;
}

// Calls Themes(), so a first call builds all seven; the keys come out as default, branco, azul,
// verde, prata, ouro, negro.
QStringList ThemeKeys() {
    QStringList keys;
    for (const TThemeRules& theme : Themes()) keys << theme.Key;
    return keys;
}
