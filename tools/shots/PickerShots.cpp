// The prompter's pickers for quarvel-shots: Qt's own file, folder, font and colour dialogs, as the
// program shows them.
#include <QColorDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <filesystem>

#include "Prompter.h"
#include "ShotRegistry.h"

namespace {

// The day every shot stands on: the listed files' dates are the same every day.
const QDateTime kShotDay(QDate(2025, 1, 20), QTime(9, 30));

// A folder of scripts beside a subfolder, its dates the shot's day, alive as long as its owner.
class TScriptsFolder final : public QObject {
public:
    explicit TScriptsFolder(QObject* owner) : QObject(owner) {
        QDir(FRoot.path()).mkdir("Roteiros");
        for (const char* name : {"vendas.sql", "estoque.sql"}) {
            QFile file(FRoot.filePath(name));
            if (file.open(QIODevice::WriteOnly)) file.write("select * from CLIENTES;\n");
        }
        const auto day = std::filesystem::file_time_type::clock::now() -
                         std::chrono::seconds(kShotDay.secsTo(QDateTime::currentDateTime()));
        std::error_code ignored;  // a date left as it is only changes the picture
        for (const char* name : {"Roteiros", "vendas.sql", "estoque.sql"})
            std::filesystem::last_write_time(FRoot.filePath(name).toStdString(), day, ignored);
    }
    QString Path() const { return FRoot.path(); }

private:
    QTemporaryDir FRoot;
};

std::unique_ptr<QWidget> FilePicker(Prompter::Picker::Kind kind, const QString& title, const QString& filter) {
    auto* folder = new TScriptsFolder(nullptr);
    const QString path = kind == Prompter::Picker::Save ? folder->Path() + "/novo.sql" : folder->Path();
    std::unique_ptr<QFileDialog> dialog = QtPrompter::BuildFilePicker({kind, title, path, filter}, "sql");
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->resize(640, 400);
    folder->setParent(dialog.get());
    return dialog;
}

// The folder's listing is read by a thread of the dialog's own: the picture waits for it.
void WaitForTheListing(QWidget& window) {
    auto* files = window.findChild<QFileSystemModel*>();
    if (!files) return;
    QEventLoop loop;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // a folder that never lists is drawn empty
    if (files->rowCount(files->index(files->rootPath())) == 0) loop.exec();
}

}  // namespace

void AddPickerShots(std::vector<TShot>& shots) {
    shots.push_back({"dlgAbrirArquivo",
                     [] { return FilePicker(Prompter::Picker::Open, "Abrir Roteiro", "Roteiros (*.sql);;Todos (*)"); },
                     WaitForTheListing});
    shots.push_back({"dlgSalvarArquivo",
                     [] { return FilePicker(Prompter::Picker::Save, "Salvar Roteiro", "Roteiros (*.sql)"); },
                     WaitForTheListing});
    shots.push_back(
        {"dlgPasta", [] { return FilePicker(Prompter::Picker::Folder, "Selecione a pasta", {}); }, WaitForTheListing});
    shots.push_back({"dlgFonte",
                     [] {
                         QFont font("Consolas", 10);
                         return std::unique_ptr<QWidget>(QtPrompter::BuildFontPicker(font).release());
                     },
                     {}});
    shots.push_back({"dlgCor",
                     [] { return std::unique_ptr<QWidget>(QtPrompter::BuildColorPicker(QColor(0, 0, 128)).release()); },
                     {}});
}
