// foundation/forms/ThemeRules.h — the seven colour themes as data: the form's colour by its tag, the
// look of each kind of control by its tag, what a container gives its children, and the data grids'
// palette. uzTheme applies them to widgets.
#pragma once
#include <QString>
#include <QStringList>
#include <climits>
#include <optional>
#include <vector>

#include "Colors.h"
#include "ControlKind.h"

enum class TFill { Leave, Opaque, Transparent };

// What a theme does to one control; clNone leaves that colour as designed.
struct TLook {
    TColor Color = clNone;  // the surface of a container, the field of an edit, list or editor
    TColor FontColor = clNone;
    TFill Fill = TFill::Leave;   // a coloured container is opaque unless Transparent
    bool StyleChildren = false;  // the companion styles its direct child controls
    TColor SelectedTabText = clNone;
    TColor AlternateRows = clNone;
};

// A radio group takes its parent's colour, and a font colour when that colour is `parent`.
struct TRadioGroupRule {
    TColor parent;
    TColor font;
};

struct TGridPalette {
    TColor TitleFont;
    TColor GridColor;  // clNone: unchanged
    TColor ZebrineNormalColor;
    TColor ZebrineColor;
    TColor ZebrineFontColor;  // both zebra font colours
    TColor CellSelectBrushColor;
    TColor CellSelectFontColor;
};

struct TThemeRules {
    static constexpr int kAnyTag = INT_MIN;

    struct Rule {
        TControlKind kind;
        int tag;  // kAnyTag: every tag
        TLook look;
    };

    QString Key;
    std::vector<std::pair<int, TColor>> FormColors;  // by the form's tag; kAnyTag for every tag
    std::vector<Rule> Rules;
    std::vector<TRadioGroupRule> RadioGroup;
    // The text colour a container gives its check boxes, radio buttons and labels; clNone: the
    // container's own font colour, black when it has none.
    TColor ContainerText = clNone;
    // Buttons, edits and combo boxes in a container get black text instead of the container's.
    bool BlackControlText = false;
    TGridPalette Grid{};

    void Add(TControlKind kind, std::initializer_list<int> tags, const TLook& look);
    std::optional<TColor> FormColor(int tag) const;
    std::optional<TLook> Look(TControlKind kind, int tag) const;
};

// The kinds a theme looks at, in the order that decides: a control takes the first it is.
const std::vector<TControlKind>& ThemeKindOrder();
// The kinds a container's companion styles, in the same sense.
const std::vector<TControlKind>& CompanionKindOrder();

// The themes by key, in the order ApplyTheme compares them.
const std::vector<TThemeRules>& Themes();
// Their keys, in that order.
QStringList ThemeKeys();
