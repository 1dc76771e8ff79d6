#include "Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>
#include <algorithm>

namespace {

// The Windows names the forms and the preferences file carry.
const char* const kCodeFonts[] = {"Consolas", "Courier New", "Courier", "Lucida Console", "Fixedsys", "Terminal"};
const char* const kTextFonts[] = {"Tahoma", "MS Sans Serif", "Microsoft Sans Serif", "Segoe UI", "Verdana", "Arial"};

// The desktop's fixed font when it really is fixed-pitch, else the first installed family that is.
// Pitch is a fact of the family the database holds: asking it loads no font.
QString FixedFamily() {
    const QString desktop = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    if (QFontDatabase::isFixedPitch(desktop)) return desktop;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family)) return family;
    return desktop;
}

// The installed families are listed once: asking the database about each name costs a
// fontconfig substitution per name at start.
void Substitute(const char* const (&names)[6], const QString& family, const QStringList& installed) {
    if (family.isEmpty()) return;
    for (const char* name : names) {
        const QString windows = QString::fromLatin1(name);
        if (!installed.contains(windows, Qt::CaseInsensitive)) QFont::insertSubstitution(windows, family);
    }
}

}  // namespace

QFont ProgramFont() {
    QFont font("Sans Serif", 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

int LetterOverhang(const QFont& font) {
    // Asked for every item a list lays out: measured once per font.
    static QHash<QString, int> measured;
    const QString key = font.key();
    if (const auto found = measured.constFind(key); found != measured.cend()) return *found;
    const QFontMetrics metrics(font);
    const QRect letters = metrics.tightBoundingRect(QString::fromUtf8("ÁÂÃÀÉÊÍÓÔÕÚÜÇç"));
    const int overhang = std::max({0, -metrics.ascent() - letters.top(), letters.bottom() - metrics.descent()});
    measured.insert(key, overhang);
    return overhang;
}

void InstallFontSubstitutes() {
    const QStringList installed = QFontDatabase::families();
    Substitute(kCodeFonts, FixedFamily(), installed);
    Substitute(kTextFonts, QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family(), installed);
}
