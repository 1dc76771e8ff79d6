// foundation/forms/uzTheme.cpp
#include "uzTheme.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "CodeEditorLook.h"
#include "ThemeRules.h"
#include "bsComboBox.h"
#include "bsEdit.h"
#include "bzDBGrid.h"
#include "udmPxo.h"

namespace {

using K = TControlKind;

struct Roles {
    QPalette::ColorRole back;
    QPalette::ColorRole text;
};

// What a widget looked like before a theme first touched it. Every theme starts from it, so a
// theme leaves nothing of itself behind for the next: a theme looks the same whichever came before.
struct TDesignedLook {
    bool ownPalette = false;  // false: it took its parent's
    QPalette palette;
    bool autoFill = false;
    std::optional<bool> autoRaise;    // tool buttons
    std::optional<bool> alternating;  // item views
    std::optional<TColor> boxColor;   // the program's edit and combo boxes
    std::optional<TColor> colorOnFocus;
    QList<QColor> tabText;  // tab bars
    struct Grid {
        bool styleToZebrine;
        TColor normal, zebra, normalFont, zebraFont, selectBrush, selectFont;
        QAbstractItemView::SelectionBehavior rows;
    };
    std::optional<Grid> grid;  // the data grids
};

const char* const kDesignedLook = "designedLook";

// Called before a theme changes anything of the widget; only the first call records.
void Remember(QWidget& w) {
    if (w.property(kDesignedLook).isValid()) return;
    TDesignedLook look;
    look.ownPalette = w.testAttribute(Qt::WA_SetPalette);
    look.palette = w.palette();
    look.autoFill = w.autoFillBackground();
    if (auto* button = qobject_cast<QToolButton*>(&w)) look.autoRaise = button->autoRaise();
    if (auto* view = qobject_cast<QAbstractItemView*>(&w)) look.alternating = view->alternatingRowColors();
    if (auto* edit = qobject_cast<TbsEdit*>(&w)) look.boxColor = edit->Color();
    if (auto* combo = qobject_cast<TbsComboBox*>(&w)) {
        look.boxColor = combo->Color();
        look.colorOnFocus = combo->ColorOnFocus;
        if (combo->lineEdit()) Remember(*combo->lineEdit());  // its colour also colours the edit
    }
    if (auto* bar = qobject_cast<QTabBar*>(&w))
        for (int i = 0; i < bar->count(); ++i) look.tabText << bar->tabTextColor(i);
    if (auto* g = qobject_cast<TbzDBGrid*>(&w))
        look.grid = TDesignedLook::Grid{g->ApplyStyleToZebrine(),    g->ZebrineNormalColor(), g->ZebrineColor(),
                                        g->ZebrineNormalFontColor(), g->ZebrineFontColor(),   g->CellSelectBrushColor(),
                                        g->CellSelectFontColor(),    g->selectionBehavior()};
    w.setProperty(kDesignedLook, QVariant::fromValue(look));
}

const char* const kSelectedTabText = "selectedTabText";

void Restore(QWidget& w) {
    const QVariant stored = w.property(kDesignedLook);
    if (!stored.isValid()) return;
    const TDesignedLook look = stored.value<TDesignedLook>();
    // The boxes' colours first: setting one recolours the palette, which is then put back whole.
    if (auto* edit = qobject_cast<TbsEdit*>(&w); edit && look.boxColor) edit->SetColor(*look.boxColor);
    if (auto* combo = qobject_cast<TbsComboBox*>(&w)) {
        if (look.boxColor) combo->SetColor(*look.boxColor);
        if (look.colorOnFocus) combo->ColorOnFocus = *look.colorOnFocus;
    }
    w.setPalette(look.ownPalette ? look.palette : QPalette());
    w.setAutoFillBackground(look.autoFill);
    if (auto* button = qobject_cast<QToolButton*>(&w); button && look.autoRaise) button->setAutoRaise(*look.autoRaise);
    if (auto* view = qobject_cast<QAbstractItemView*>(&w); view && look.alternating)
        view->setAlternatingRowColors(*look.alternating);
    if (auto* g = qobject_cast<TbzDBGrid*>(&w); g && look.grid) {
        g->SetApplyStyleToZebrine(look.grid->styleToZebrine);
        g->SetZebrineNormalColor(look.grid->normal);
        g->SetZebrineColor(look.grid->zebra);
        g->SetZebrineNormalFontColor(look.grid->normalFont);
        g->SetZebrineFontColor(look.grid->zebraFont);
        g->SetCellSelectBrushColor(look.grid->selectBrush);
        g->SetCellSelectFontColor(look.grid->selectFont);
        g->setSelectionBehavior(look.grid->rows);
    }
    if (auto* bar = qobject_cast<QTabBar*>(&w)) {
        bar->setProperty(kSelectedTabText, QVariant());
        for (int i = 0; i < bar->count(); ++i) bar->setTabTextColor(i, look.tabText.value(i));
    }
}

// The form and what a theme reaches in it, docked forms apart: they are themed when shown.
void RestoreDesignedLook(QWidget& w) {
    Restore(w);
    for (QWidget* child : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !qobject_cast<QDialog*>(child)) RestoreDesignedLook(*child);
}

// Where a widget keeps its colour and its text colour.
Roles RolesOf(const QWidget& w) {
    if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w))
        return {QPalette::Window, QPalette::WindowText};
    if (qobject_cast<const QAbstractButton*>(&w)) return {QPalette::Button, QPalette::ButtonText};
    if (qobject_cast<const QAbstractScrollArea*>(&w) || qobject_cast<const QLineEdit*>(&w) ||
        qobject_cast<const QComboBox*>(&w))
        return {QPalette::Base, QPalette::Text};
    return {QPalette::Window, QPalette::WindowText};
}

// Text colours stay those of an enabled control: a disabled one keeps its greyed text.
void SetTextRole(QWidget& w, QPalette::ColorRole role, TColor color) {
    Remember(w);
    QPalette palette = w.palette();
    const QColor qt = ColorToQColor(color);
    palette.setColor(QPalette::Active, role, qt);
    palette.setColor(QPalette::Inactive, role, qt);
    w.setPalette(palette);
}

void SetFontColour(QWidget& w, TColor color) {
    SetTextRole(w, RolesOf(w).text, color);
    // A combo box that cannot be typed in draws its text as a button's.
    if (qobject_cast<QComboBox*>(&w)) SetTextRole(w, QPalette::ButtonText, color);
}

// A disabled control's greyed text stays legible on the colour it stands on: most of the way
// from that colour to the text that reads on it.
void SetDisabledText(QPalette& palette, TColor back) {
    const QColor dim = ColorToQColor(BlendColors(ReadableTextOn(clBlack, back), back, 150));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, dim);
}

void SetColour(QWidget& w, TColor color) {
    Remember(w);
    if (auto* edit = qobject_cast<TbsEdit*>(&w)) return edit->SetColor(color);
    if (auto* combo = qobject_cast<TbsComboBox*>(&w)) return combo->SetColor(color);
    const Roles roles = RolesOf(w);
    QPalette palette = w.palette();
    palette.setColor(roles.back, ColorToQColor(color));
    SetDisabledText(palette, color);
    // A combo box that cannot be typed in, and a tool bar, paint themselves in the button colour.
    if (qobject_cast<QComboBox*>(&w) || qobject_cast<QToolBar*>(&w))
        palette.setColor(QPalette::Button, ColorToQColor(color));
    w.setPalette(palette);
    // A surface shows its colour only when it paints its background.
    if (roles.back == QPalette::Window) w.setAutoFillBackground(true);
}

void SetFill(QWidget& w, TFill fill) {
    if (fill == TFill::Leave) return;
    Remember(w);
    // A tool button's transparent look is the flat one that shows its parent until pointed at.
    if (auto* button = qobject_cast<QToolButton*>(&w)) return button->setAutoRaise(fill == TFill::Transparent);
    w.setAutoFillBackground(fill == TFill::Opaque);
}

void PaintSelectedTab(QTabBar& bar) {
    const QVariant selected = bar.property(kSelectedTabText);
    if (!selected.isValid()) return;  // no theme colours this bar's tabs now
    const QColor color = selected.value<QColor>();
    for (int i = 0; i < bar.count(); ++i) bar.setTabTextColor(i, i == bar.currentIndex() ? color : QColor());
}

// The selected tab's text in its own colour, following the selection.
void SetSelectedTabText(QTabWidget& pages, TColor color) {
    QTabBar& bar = *pages.tabBar();
    Remember(bar);
    bar.setProperty(kSelectedTabText, ColorToQColor(color));
    const QString follower = QStringLiteral("selectedTabFollower");
    if (!bar.findChild<QObject*>(follower, Qt::FindDirectChildrenOnly)) {
        auto* tracker = new QObject(&bar);
        tracker->setObjectName(follower);
        QObject::connect(&bar, &QTabBar::currentChanged, tracker, [&bar] { PaintSelectedTab(bar); });
    }
    PaintSelectedTab(bar);
}

void ApplyLook(QWidget& w, const TLook& look) {
    if (look.Color != clNone) SetColour(w, look.Color);
    // A described pair that cannot be read (light text on a light panel) gets black or white text.
    // A control without a colour of its own shows the one it inherits.
    const TColor background = look.Color != clNone ? look.Color : QColorToColor(w.palette().color(w.backgroundRole()));
    if (look.FontColor != clNone) SetFontColour(w, ReadableTextOn(look.FontColor, background));
    SetFill(w, look.Fill);
    if (auto* pages = qobject_cast<QTabWidget*>(&w)) {
        // The tabs in the control's colour, as its text colours were chosen for it.
        if (look.Color != clNone) {
            Remember(*pages->tabBar());
            QPalette tabs = pages->tabBar()->palette();
            tabs.setColor(QPalette::Window, ColorToQColor(look.Color));
            tabs.setColor(QPalette::Button, ColorToQColor(look.Color));
            pages->tabBar()->setPalette(tabs);
        }
        if (look.SelectedTabText != clNone) SetSelectedTabText(*pages, look.SelectedTabText);
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(&w); view && look.AlternateRows != clNone) {
        Remember(*view);
        view->setAlternatingRowColors(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::AlternateBase, ColorToQColor(look.AlternateRows));
        view->setPalette(palette);
    }
}

std::optional<TControlKind> FirstKind(const QWidget& w, const std::vector<TControlKind>& order) {
    const TControlKind own = ControlKind(&w);  // read once: it is a lookup by name
    for (const TControlKind kind : order)
        if (KindIsA(own, kind)) return kind;
    return std::nullopt;
}

// The label a labelled edit shows beside it.
QLabel* LabelOf(const QWidget& edit) {
    if (!edit.parentWidget()) return nullptr;
    for (QLabel* label : edit.parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->buddy() == &edit) return label;
    return nullptr;
}

// A label that keeps its own colour keeps its hue, shaded towards black or white until it reads on
// the container's colour as body text must (4.5:1). Every theme starts from the colour as designed:
// the label's own, or without one the colour it inherits now, whatever an earlier theme left.
void KeepLabelColour(QWidget& label, TColor back) {
    Remember(label);
    const TDesignedLook designed = label.property(kDesignedLook).value<TDesignedLook>();
    const QWidget* parent = label.parentWidget();
    const QPalette& source = designed.ownPalette || !parent ? designed.palette : parent->palette();
    const TColor own = QColorToColor(source.color(QPalette::Active, QPalette::WindowText));
    constexpr double kBodyText = 4.5;
    const TColor towards = ContrastRatio(clBlack, back) >= ContrastRatio(clWhite, back) ? clBlack : clWhite;
    TColor shade = own;
    for (int alpha = 0; alpha <= 255 && ContrastRatio(shade, back) < kBodyText; alpha += 5)
        shade = BlendColors(towards, own, alpha);
    SetFontColour(label, ContrastRatio(shade, back) >= kBodyText ? shade : towards);
}

// The companion: the direct child controls of a container take its text colour; buttons, edits
// and combo boxes take controlText.
void StyleChildren(QWidget& container, TColor back, TColor labelText, TColor controlText) {
    for (QWidget* child : container.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;
        const std::optional<TControlKind> kind = FirstKind(*child, CompanionKindOrder());
        if (!kind) continue;
        switch (*kind) {
            case K::RzCheckBox:
                SetFontColour(*child, labelText);
                SetFill(*child, TFill::Transparent);
                break;
            case K::RzRadioButton:
            case K::RadioButton:
            case K::RzLabel:
                SetFontColour(*child, labelText);
                break;
            case K::Label:
                if (ControlTag(child) == -8)
                    KeepLabelColour(*child, back);
                else
                    SetFontColour(*child, labelText);
                break;
            case K::RzButton:
            case K::BitBtn:
                SetFontColour(*child, controlText);
                break;
            case K::RzEdit:
            case K::RzComboBox:
            case K::Edit:
                SetColour(*child, clWhite);
                SetFontColour(*child, controlText);
                break;
            case K::bsComboBox: {
                auto* combo = qobject_cast<TbsComboBox*>(child);
                SetColour(*child, clWhite);
                SetFontColour(*child, clBlack);
                if (combo) {
                    Remember(*combo);
                    combo->ColorOnFocus = clInfoBk;
                }
                break;
            }
            case K::LabeledEdit:
                if (QLabel* label = LabelOf(*child)) SetFontColour(*label, clBlack);
                SetColour(*child, clWhite);
                SetFontColour(*child, controlText);
                break;
            default:
                break;
        }
    }
}

// A radio group looks like its parent, and takes a font colour on the surfaces the theme names.
void ColourRadioGroup(QWidget& group, const TThemeRules& theme) {
    const QWidget* parent = group.parentWidget();
    if (!parent) return;
    const TColor parentColour = QColorToColor(parent->palette().color(parent->backgroundRole()));
    SetColour(group, parentColour);
    for (const TRadioGroupRule& rule : theme.RadioGroup) {
        if (ColorToRGB(rule.parent) == parentColour) {
            SetFontColour(group, rule.font);
            break;
        }
    }
}

// Every SQL editor takes the data module's highlighter; the colour behind its text is its own.
void ColourSqlEditor(QsciScintilla& editor, TColor color) {
    if (TfdmPxo* dm = DataModuleHook().Current()) SetEditorHighlighter(editor, &dm->SynSQLSyn);
    TCodeEditorLook look = EditorLook(editor);
    look.paper = ColorToQColor(color);
    SetEditorLook(editor, look);
}

void ColourGrid(TbzDBGrid& grid, const TGridPalette& palette, int tag) {
    Remember(grid);
    grid.SetApplyStyleToZebrine(false);
    SetTextRole(*grid.horizontalHeader(), QPalette::ButtonText, palette.TitleFont);
    if (palette.GridColor != clNone) {
        QPalette colours = grid.palette();
        colours.setColor(QPalette::Base, ColorToQColor(palette.GridColor));
        grid.setPalette(colours);
    }
    grid.SetZebrineNormalColor(palette.ZebrineNormalColor);
    grid.SetZebrineColor(palette.ZebrineColor);
    // Each row's text reads on its own row colour, whatever the palette pairs; -1 is the grid's own
    // "the desktop's selection colours" and stays.
    const auto readable = [](TColor text, TColor back) {
        return text == -1 || back == -1 ? text : ReadableTextOn(text, back);
    };
    grid.SetZebrineNormalFontColor(readable(palette.ZebrineFontColor, palette.ZebrineNormalColor));
    grid.SetZebrineFontColor(readable(palette.ZebrineFontColor, palette.ZebrineColor));
    grid.SetCellSelectBrushColor(palette.CellSelectBrushColor);
    grid.SetCellSelectFontColor(readable(palette.CellSelectFontColor, palette.CellSelectBrushColor));
    if (tag == -9) grid.setSelectionBehavior(QAbstractItemView::SelectRows);
}

void ApplyToControl(QWidget& w, const TThemeRules& theme) {
    const std::optional<TControlKind> kind = FirstKind(w, ThemeKindOrder());
    if (!kind) return;
    const int tag = ControlTag(&w);
    if (*kind == K::bzDBGrid) {
        if (auto* grid = qobject_cast<TbzDBGrid*>(&w)) ColourGrid(*grid, theme.Grid, tag);
        return;
    }
    const std::optional<TLook> look = theme.Look(*kind, tag);
    if (!look) return;
    if (*kind == K::RzRadioGroup) return ColourRadioGroup(w, theme);
    if (*kind == K::SynEdit) {
        if (auto* editor = qobject_cast<QsciScintilla*>(&w)) ColourSqlEditor(*editor, look->Color);
        return;
    }
    ApplyLook(w, *look);
    if (look->StyleChildren) {
        const TColor own = look->FontColor != clNone ? look->FontColor : clBlack;
        const TColor labelText = ReadableTextOn(theme.ContainerText != clNone ? theme.ContainerText : own, look->Color);
        const TColor back = look->Color != clNone ? look->Color : QColorToColor(w.palette().color(w.backgroundRole()));
        StyleChildren(w, back, labelText, theme.BlackControlText ? clBlack : labelText);
    }
}

// A theme reaches the controls inside containers and plain holders, not the parts a control is
// built of (a combo box's edit and list, a grid's headers).
bool HoldsControls(const QWidget& w) {
    switch (ControlKind(&w)) {
        case K::None:
        case K::RzSizePanel:
        case K::RzPanel:
        case K::RzToolbar:
        case K::RzPageControl:
        case K::RzGroupBox:
        case K::RzRadioGroup:
        case K::Panel:
        case K::ToolBar:
        case K::PageControl:
        case K::GroupBox:
        case K::Splitter:
            return true;
        default:
            return false;
    }
}

void ApplyToChildren(QWidget& parent, const TThemeRules& theme) {
    for (QWidget* child : parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A form docked in this one is a form of its own, themed when it is shown.
        if (child->isWindow() || qobject_cast<QDialog*>(child)) continue;
        ApplyToControl(*child, theme);
        if (HoldsControls(*child)) ApplyToChildren(*child, theme);
    }
}

void ApplyRules(QWidget& form, const TThemeRules& theme) {
    if (const std::optional<TColor> color = theme.FormColor(ControlTag(&form))) SetColour(form, *color);
    ApplyToChildren(form, theme);
}

const TThemeRules* ThemeNamed(const QString& key) {
    for (const TThemeRules& theme : Themes())
        if (theme.Key == key) return &theme;
    return nullptr;
}

void ApplyThemeNamed(QWidget& form, const QString& key) {
    if (const TThemeRules* theme = ThemeNamed(key)) {
        RestoreDesignedLook(form);
        ApplyRules(form, *theme);
    }
}

}  // namespace

QString& ActiveThemeName() {
    static QString name = QStringLiteral("default");
    return name;
}

void ApplyTheme(QWidget& form) {
    ApplyThemeNamed(form, ActiveThemeName().toLower());
}

void ApplyThemeToPart(QWidget& part) {
    const TThemeRules* theme = ThemeNamed(ActiveThemeName().toLower());
    if (!theme) return;
    ApplyToControl(part, *theme);
    if (HoldsControls(part)) ApplyToChildren(part, *theme);
}

void ApplyThemeDefault(QWidget& form) {
    ApplyThemeNamed(form, "default");
}
void ApplyThemeWhite(QWidget& form) {
    ApplyThemeNamed(form, "branco");
}
void ApplyThemeBlue(QWidget& form) {
    ApplyThemeNamed(form, "azul");
}
void ApplyThemeGreen(QWidget& form) {
    ApplyThemeNamed(form, "verde");
}
void ApplyThemeSilver(QWidget& form) {
    ApplyThemeNamed(form, "prata");
}
void ApplyThemeGold(QWidget& form) {
    ApplyThemeNamed(form, "ouro");
}
void ApplyThemeBlack(QWidget& form) {
    ApplyThemeNamed(form, "negro");
}

TColor BlendColors(TColor a, TColor b, int alpha) {
    const TColor rgbA = ColorToRGB(a);
    const TColor rgbB = ColorToRGB(b);
    const float weight = static_cast<float>(std::clamp(alpha, 0, 255)) / 255.0f;
    const auto channel = [&](int shift) {
        const float fromA = static_cast<float>((rgbA >> shift) & 0xFF);
        const float fromB = static_cast<float>((rgbB >> shift) & 0xFF);
        // The default rounding mode takes halves to even.
        return static_cast<int>(std::nearbyint((1.0f - weight) * fromB + weight * fromA));
    };
    return RGB(channel(0), channel(8), channel(16));
}
