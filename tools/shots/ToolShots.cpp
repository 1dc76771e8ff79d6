// The main window's tool dialogs for quarvel-shots: the About box, the version history and the
// read-me and licence viewers with the texts the program ships, under the default and black themes.
#include <QDir>
#include <QFile>

#include "ShotRegistry.h"
#include "ShotStage.h"
#include "uHistoricoVersao.h"
#include "uLeiame.h"
#include "uSobre.h"
#include "uzTheme.h"

namespace {

// A root folder holding the shipped read-me and licence, and the theme key; given back with the window.
class TToolStage final : public TShotStage {
public:
    explicit TToolStage(const QString& theme) {
        ActiveThemeName() = theme;
        for (const char* name : {"Pxoleiame.txt", "Pxolicenca.txt"})
            QFile::copy(QDir(QUARVEL_DOCS_DIR).filePath(name), QDir(Root()).filePath(name));
    }
};

template <class Dialog>
std::unique_ptr<QWidget> OnStage(const QString& theme) {
    auto* stage = new TToolStage(theme);
    std::unique_ptr<QWidget> dialog;
    if constexpr (std::is_constructible_v<Dialog, QString, QWidget*>)
        dialog = std::make_unique<Dialog>(stage->Root());
    else
        dialog = std::make_unique<Dialog>();
    stage->setParent(dialog.get());
    return dialog;
}

template <class Dialog>
void AddThemed(std::vector<TShot>& shots, const QString& name) {
    for (const QString theme : {"default", "negro"})
        shots.push_back({name + "-" + theme, [theme] { return OnStage<Dialog>(theme); }, {}});
}

}  // namespace

void AddToolShots(std::vector<TShot>& shots) {
    AddThemed<TfSobre>(shots, "fSobre");
    AddThemed<TfHistoricoVersao>(shots, "fHistoricoVersao");
    AddThemed<TfLeiame>(shots, "fLeiame");
    AddThemed<TfLicenca>(shots, "fLicenca");
}
