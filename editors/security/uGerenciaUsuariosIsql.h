// editors/security/uGerenciaUsuariosIsql.h — the user form for servers from 3.0 on: the users are
// read from SEC$USERS over a private attachment and written by isql scripts fed on isql's standard
// input; a run isql rejects is shown as an error. The rest is TfGerenciaUsuarios.
#pragma once
#include <QList>
#include <QStringList>

#include "uGerenciaUsuarios.h"

class TfGerenciaUsuariosIsql final : public TfGerenciaUsuarios {
    Q_OBJECT
public:
    TfGerenciaUsuariosIsql(TfdmPxo& dm, QWidget* parent = nullptr);

protected:
    void ListUsers() override;
    void ListBoxClick() override;
    void SaveUser() override;
    void ExcluiUsuario() override;
    QString UserNameProblem(const QString& /*name*/) const override { return {}; }  // SQL takes any name

private:
    void LoadUser(const QString& name);
    void edSenhaChange();
    // Every row of the select, each column as text, read over an attachment of its own that ends
    // with the read. Nothing without SEC$USERS; an error while fetching ends the rows quietly.
    QList<QStringList> ReadRows(const QString& sql);
    // Runs the script with the installation's isql as the open database's administrator; a run
    // that did not succeed raises isql's log as the error.
    void RunScript(const QString& script);
};
