#include "uxTranslateVCL.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <cstring>

namespace {

struct TTranslation {
    const char* context;
    const char* source;
    const char* text;
};

// Qt's standard button texts; the desktop themes of GNOME use a few of their own.
const TTranslation kTranslations[] = {
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Cancel", "Cancelar"},
    {"QPlatformTheme", "&Yes", "&Sim"},
    {"QPlatformTheme", "&No", "&Não"},
    {"QPlatformTheme", "Help", "&Ajuda"},
    {"QPlatformTheme", "Close", "&Fechar"},
    {"QPlatformTheme", "Ignore", "&Ignorar"},
    {"QPlatformTheme", "Retry", "&Repetir"},
    {"QPlatformTheme", "Abort", "&Abortar"},
    {"QPlatformTheme", "Yes to &All", "Sim para &Todos"},
    {"QPlatformTheme", "N&o to All", "N&ão para Todos"},
    {"QGnomeTheme", "&OK", "OK"},
    {"QGnomeTheme", "&Cancel", "Cancelar"},
    {"QGnomeTheme", "&Close", "&Fechar"},
};

// What the file dialogs show of a file's kind ("Folder", "Drive", …) is asked for under the class
// that names it since Qt 6; Qt's catalogue still holds it under the file dialog's name.
constexpr const char* kFileKindContext = "QAbstractFileIconProvider";
constexpr const char* kFileKindCatalogueContext = "QFileDialog";

}  // namespace

QLocale ProgramLocale() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString TTranslateVCL::translate(const char* context, const char* sourceText, const char* disambiguation, int n) const {
    if (!context || !sourceText) return {};
    if (std::strcmp(context, kFileKindContext) == 0)
        return QCoreApplication::translate(kFileKindCatalogueContext, sourceText, disambiguation, n);
    for (const auto& t : kTranslations)
        if (std::strcmp(context, t.context) == 0 && std::strcmp(sourceText, t.source) == 0)
            return QString::fromUtf8(t.text);
    return {};
}

void InstallVclTranslation() {
    static TTranslateVCL* installed = nullptr;
    if (installed) return;
    // Qt's own catalogue first (file dialogs, line edits' menus): the translator installed last is
    // asked first, so the button texts above win over Qt's.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(ProgramLocale(), "qt", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;  // the translations package is missing: Qt's English texts stay
    installed = new TTranslateVCL(QCoreApplication::instance());  // lives as long as the application
    QCoreApplication::installTranslator(installed);
}
