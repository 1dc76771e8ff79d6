// The user forms for quarvel-shots, both back ends, under the default and black themes: a listed
// user shown with its names and roles, as the form shows one it has read from the server.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ShotRegistry.h"
#include "ShotStage.h"
#include "uGerenciaUsuarios.h"
#include "uGerenciaUsuariosIsql.h"
#include "uzTheme.h"

namespace {

template <class Form>
std::unique_ptr<QWidget> UserForm(const QString& theme) {
    auto* stage = new TShotStage;
    ActiveThemeName() = theme;
    auto form = std::make_unique<Form>(stage->Dm());
    stage->setParent(form.get());
    return form;
}

// What the form shows once it has read ANA from the server: no server is asked here.
void ShowListedUser(QWidget& form) {
    auto* list = form.findChild<QListWidget*>("ListBox");
    list->addItems({"SYSDBA", "ANA", "BETO", "CARLOS"});
    list->setCurrentRow(0);
    const struct {
        const char* edit;
        const char* text;
    } fields[] = {
        {"edUsuario", "ANA"}, {"edPrimeiroNome", "Ana"}, {"edNomeMeio", "Maria"}, {"edUltimoNome", "D'Ávila"}};
    for (const auto& f : fields) form.findChild<QLineEdit*>(f.edit)->setText(f.text);
    form.findChild<QPlainTextEdit*>("MemoPapeis")->setPlainText("R_VENDAS\nR_FINANCEIRO");
    for (const char* button : {"btnExcluir", "btnSalvar", "btnGrants"})
        form.findChild<QPushButton*>(button)->setEnabled(true);
}

template <class Form>
void AddThemed(std::vector<TShot>& shots, const QString& name) {
    for (const QString theme : {"default", "negro"})
        shots.push_back({name + "-" + theme, [theme] { return UserForm<Form>(theme); }, ShowListedUser});
}

}  // namespace

void AddUserShots(std::vector<TShot>& shots) {
    AddThemed<TfGerenciaUsuarios>(shots, "fGerenciaUsuarios");
    AddThemed<TfGerenciaUsuariosIsql>(shots, "fGerenciaUsuariosIsql");
}
