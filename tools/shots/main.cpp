// quarvel-shots: renders every registered window to PNG files, offscreen.
//   quarvel-shots FOLDER [NAME...]             renders all shots, or those whose names contain a NAME
//   quarvel-shots --palette FOLDER [NAME...]   the same, written with a palette (the pictures of docs/)
//   quarvel-shots --list                       prints the shots' names
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include "Clock.h"
#include "QuarvelApplication.h"
#include "ShotPalette.h"
#include "ShotRegistry.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's dialogs draw what they remember (the file dialog its columns) from a folder of the run's
    // own, not from the user's settings.
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    TQuarvelApplication app(argc, argv);  // the program's language, font, style and formats
    const ScopedClock clock(QDateTime(QDate(2025, 1, 20), QTime(9, 30)));  // the same pictures every day
    QTextStream out(stdout), err(stderr);

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.value(0) == "--list") {
        for (const TShot& shot : Shots()) out << shot.name << "\n";
        return 0;
    }
    const bool palette = args.value(0) == "--palette";
    if (palette) args.removeFirst();
    if (args.isEmpty() || args.first().startsWith("-")) {
        err << "uso: quarvel-shots [--palette] PASTA [NOME...] | --list\n";
        return 2;
    }
    const QDir folder(args.takeFirst());
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        err << "não foi possível criar a pasta " << folder.path() << "\n";
        return 1;
    }
    int written = 0, failed = 0;
    for (const TShot& shot : Shots()) {
        if (!args.isEmpty() &&
            std::none_of(args.begin(), args.end(), [&](const QString& n) { return shot.name.contains(n); }))
            continue;
        const QString path = folder.filePath(shot.name + ".png");
        const QImage picture = RenderShot(shot);
        if ((palette ? WithPalette(picture) : picture).save(path)) {
            out << path << "\n";
            ++written;
        } else {
            err << "falhou: " << path << "\n";
            ++failed;
        }
    }
    if (written == 0 && failed == 0) err << "nenhuma tela com esses nomes\n";
    return failed > 0 || written == 0 ? 1 : 0;
}
