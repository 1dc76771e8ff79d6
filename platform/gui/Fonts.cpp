#include "Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QStringList>
#include <algorithm>

#include <fontconfig/fontconfig.h>

namespace {

// The Windows names the forms and the preferences file carry.
const char* const kCodeFonts[] = {"Consolas", "Courier New", "Courier", "Lucida Console", "Fixedsys", "Terminal"};
const char* const kTextFonts[] = {"Tahoma", "MS Sans Serif", "Microsoft Sans Serif", "Segoe UI", "Verdana", "Arial"};

// The family a font of the desktop is drawn in. Its name may stand for one ("monospace", "Sans Serif"),
// which the font configuration resolves as it does for what is drawn: asked of it, no font is loaded
// for the answer (two fonts nothing draws with, at every start). A font loaded answers when the
// configuration gives none.
QString DrawnFamily(QFontDatabase::SystemFont which) {
    const QFont font = QFontDatabase::systemFont(which);
    QString family;
    if (FcPattern* pattern = FcPatternCreate()) {
        const QByteArray name = font.family().toUtf8();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* drawn = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &drawn) == FcResultMatch)
                family = QString::fromUtf8(reinterpret_cast<const char*>(drawn));
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    return family.isEmpty() ? QFontInfo(font).family() : family;
}

// The desktop's fixed font when it really is fixed-pitch, else the first installed family that is.
// Pitch is a fact of the family the database holds: asking it loads no font.
QString FixedFamily() {
    const QString desktop = DrawnFamily(QFontDatabase::FixedFont);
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
    Substitute(kTextFonts, DrawnFamily(QFontDatabase::GeneralFont), installed);
}
