// foundation/datamodule/udmPxoPreferences.cpp — the data module's preferences file and the styling of
// lists, trees, code editors, rich edits and memos from it.
#include <Qsci/qsciscintilla.h>

#include <QListView>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeView>
#include <optional>

#include "CodeEditorLook.h"
#include "Colors.h"
#include "ControlKind.h"
#include "FormatSettings.h"
#include "IniFile.h"
#include "PreferenceTexts.h"
#include "udmPxo.h"
#include "ztFuncs.h"

namespace {

// The theme colours a control whose tag is not 0; the preferences then leave its colours alone.
bool HasThemeTag(const QWidget& control) {
    // Tag 0 is also what ControlTag reads when no tag was set, so an untagged control takes the
    // stored colours.
    return ControlTag(&control) != 0;
}

// One attribute's five keys, converted before anything is applied, so a bad value changes nothing.
struct TStoredLook {
    std::optional<QColor> background;
    std::optional<QColor> fontColor;
    QString fontName;  // "" leaves the font's name
    std::optional<int> size;
    QString style;
    QString sizeText;  // as stored, for the caller's text

    // Joins the stored name and size text as they were read, so with neither key present the
    // result is a single space.
    QString FontText() const { return fontName + " " + sizeText; }

    // With withStyle false an empty text still goes to ApplyStyleText, so that function's handling
    // of an empty text decides the font's style.
    void ApplyTo(QFont& font, bool withStyle) const {
        if (!fontName.isEmpty()) font.setFamily(fontName);
        if (size) font.setPointSize(*size);
        PreferenceTexts::ApplyStyleText(font, withStyle ? style : QString());
    }
};

std::optional<QColor> StoredColor(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    const QColor color = ColorToQColor(TColor(StrToInt(text)));
    if (!color.isValid()) return std::nullopt;  // clNone and clDefault: the control's own colour
    return color;
}

// Keys are the attribute followed by a suffix, e.g. attribute "Editor" reads "Editor Fonte",
// "Editor Tamanho" and "Editor Estilo"; with colours false the Fundo and Cor keys are never read
// and both colours stay unset.
TStoredLook ReadLook(TfdmPxo& dm, const QString& section, const QString& atributo, bool colours) {
    TStoredLook look;
    if (colours) {
        look.background = StoredColor(dm.LeArquivoCfg(section, atributo + " Fundo"));
        look.fontColor = StoredColor(dm.LeArquivoCfg(section, atributo + " Cor"));
    }
    look.fontName = dm.LeArquivoCfg(section, atributo + " Fonte");
    look.sizeText = dm.LeArquivoCfg(section, atributo + " Tamanho");
    if (!look.sizeText.isEmpty()) {
        const int size = StrToInt(look.sizeText);
        // E.g. Tamanho "12" sets size 12, while "0" or "-3" leave size empty; sizeText still keeps
        // the stored text for FontText.
        if (size > 0) look.size = size;  // no font has a size of 0 or less: the control keeps its own
    }
    look.style = dm.LeArquivoCfg(section, atributo + " Estilo");
    return look;
}

// Lists, trees, rich edits and memos: the background and text colours of their viewport.
void ApplyLook(QWidget& control, const TStoredLook& look) {
    // The palette is replaced only when at least one colour was stored, so a control without
    // colour keys keeps the palette it has; the font is set in every case.
    if (look.background || look.fontColor) {
        QPalette palette = control.palette();
        if (look.background) palette.setColor(QPalette::Base, *look.background);
        if (look.fontColor) palette.setColor(QPalette::Text, *look.fontColor);
        control.setPalette(palette);
    }
    QFont font = control.font();
    look.ApplyTo(font, true);
    control.setFont(font);
}

// The editor's current look is read first, only the stored parts overwrite it, and the whole look
// is written back.
void ApplyLook(QsciScintilla& editor, const TStoredLook& look, bool withStyle) {
    TCodeEditorLook current = EditorLook(editor);
    if (look.background) current.paper = *look.background;
    if (look.fontColor) current.text = *look.fontColor;
    look.ApplyTo(current.font, withStyle);
    SetEditorLook(editor, current);
}

QString TabSection(const QString& guia) {
    // E.g. guia "SQL" gives the section "Guia SQL".
    return "Guia " + guia;
}

}  // namespace

QString TfdmPxo::CfgFileName() const {
    // The directory is concatenated with no separator added, so folderRootDirectory is expected to
    // end in one.
    return folderRootDirectory + "Quarvel.cfg";
}

QString TfdmPxo::LeArquivoCfg(const QString& ASection, const QString& AKey) {
    QString value;
    // A missing key reads as an empty string.
    IniReadValue(CfgFileName(), ASection, AKey, value, QString());
    return value;
}

bool TfdmPxo::SalvaArquivoCfg(const QString& ASection, const QString& AKey, const QString& aValue) {
    // A blank section or key writes nothing, and every path returns true.
    if (ASection.trimmed().isEmpty() || AKey.trimmed().isEmpty()) return true;
    TIniFile(CfgFileName()).WriteString(ASection, AKey, aValue);
    return true;
}

void TfdmPxo::VerificaAcessoInternet() {
    // Empty values take their defaults, and both keys are then written back, so after this runs
    // the file holds both of them.
    g_SiteDesenvolvedor = PreferenceTexts::SiteWithoutSchemes(LeArquivoCfg("Internet", "Site Desenvolvedor"));
    g_DesabilitarAcesso = LeArquivoCfg("Internet", "Desabilitar Acesso");
    if (g_SiteDesenvolvedor.isEmpty()) g_SiteDesenvolvedor = PreferenceTexts::DefaultSiteDesenvolvedor();
    if (g_DesabilitarAcesso.isEmpty()) g_DesabilitarAcesso = "N";
    SalvaArquivoCfg("Internet", "Site Desenvolvedor", g_SiteDesenvolvedor);
    SalvaArquivoCfg("Internet", "Desabilitar Acesso", g_DesabilitarAcesso);
}

void TfdmPxo::AjustaListBox(const QString& guia, const QString& atributo, QListView& list) {
    ApplyLook(list, ReadLook(*this, TabSection(guia), atributo, !HasThemeTag(list)));
}

void TfdmPxo::AjustaTreeView(const QString& guia, const QString& atributo, QTreeView& tree) {
    ApplyLook(tree, ReadLook(*this, TabSection(guia), atributo, !HasThemeTag(tree)));
}

// true: the stored Estilo styles this editor's font, unlike the editors styled by AjustaObjeto.
void TfdmPxo::AjustaSynEdit(const QString& guia, const QString& atributo, QsciScintilla& syn) {
    ApplyLook(syn, ReadLook(*this, TabSection(guia), atributo, !HasThemeTag(syn)), true);
}

QString TfdmPxo::AjustaRichEdit(const QString& guia, const QString& atributo, QTextEdit& rich) {
    const TStoredLook look = ReadLook(*this, TabSection(guia), atributo, !HasThemeTag(rich));
    ApplyLook(rich, look);
    return look.FontText();
}

// This overload reads the colours whatever the control's tag, unlike the QTextEdit overload above.
QString TfdmPxo::AjustaRichEdit(const QString& guia, const QString& atributo, QPlainTextEdit& rich) {
    const TStoredLook look = ReadLook(*this, TabSection(guia), atributo, true);
    ApplyLook(rich, look);
    return look.FontText();
}

QString TfdmPxo::AjustaObjeto(const QString& objeto, const QString& atributo, QTextEdit& obj) {
    // A themed control gets nothing at all, not even its font, and the caller gets an empty font
    // text.
    if (HasThemeTag(obj)) return {};
    const TStoredLook look = ReadLook(*this, objeto, atributo, true);
    ApplyLook(obj, look);
    return look.FontText();
}

QString TfdmPxo::AjustaObjeto(const QString& objeto, const QString& atributo, QPlainTextEdit& obj) {
    if (HasThemeTag(obj)) return {};
    const TStoredLook look = ReadLook(*this, objeto, atributo, true);
    ApplyLook(obj, look);
    return look.FontText();
}

QString TfdmPxo::AjustaObjeto(const QString& objeto, const QString& atributo, QsciScintilla& obj) {
    if (HasThemeTag(obj)) return {};
    const TStoredLook look = ReadLook(*this, objeto, atributo, true);
    // Highlighting is on only when the object's section stores "Sintaxe SQL" as exactly "1"; any
    // other value, or none, sets no highlighter.
    SetEditorHighlighter(obj, LeArquivoCfg(objeto, "Sintaxe SQL") == "1" ? &SynSQLSyn : nullptr);
    ApplyLook(obj, look, false);
    return look.FontText();
}

QString TfdmPxo::GetEstilo(const QTextEdit& rich) {
    return PreferenceTexts::StyleText(rich.font());
}

QString TfdmPxo::GetEstilo(const QPlainTextEdit& rich) {
    return PreferenceTexts::StyleText(rich.font());
}

QString TfdmPxo::AtualizaFonte(const QTextEdit& rich) {
    // Unlike FontText, this reports the control's actual family and point size, e.g. "Consolas
    // 10".
    return rich.font().family() + " " + QString::number(rich.font().pointSize());
}

QString TfdmPxo::GetOperacao(const QTextEdit& Rich) {
    // Both overloads classify the control's whole plain text through
    // PreferenceTexts::OperationKind.
    return PreferenceTexts::OperationKind(Rich.toPlainText());
}

QString TfdmPxo::GetOperacao(const QPlainTextEdit& Rich) {
    return PreferenceTexts::OperationKind(Rich.toPlainText());
}
