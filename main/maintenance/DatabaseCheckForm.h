// main/maintenance/DatabaseCheckForm.h — the frame of the statistics and validation dialogs on the
// server-operation base: the read-only data of the chosen record under "[ Origem ]", the options
// page, and the credentials of the registration the runs use.
#pragma once
#include <QString>

#include "ServerOperationForm.h"
#include "ztFirebird.h"

class QFormLayout;

class TfDatabaseCheck : public TfServerOperation {
    Q_OBJECT
public:
    ~TfDatabaseCheck() override;

protected:
    TfDatabaseCheck(TfdmPxo& dm, QWidget* parent);

    // The frame: the first page (its caption), the "Log" page and the bottom bar. The form adds its
    // options to gbOpcoes's layout FOpcoes, and may add pages after the log.
    void buildFrame(const QString& formName, const QString& caption, int helpContext, const QString& firstPage);

    void FormShow() override;
    // Keeps the registration's credentials; the form keeps what else it needs.
    void RecordLoaded(const TxmlRegBanco& ARecord) override;
    // A failed run: its cause looked for in the database's file when nothing said it, then the
    // sentence and the interruption line end the log and the error box shows them.
    void EndFailedCheck(TRunFailure AFailure, const QString& AInterrupted);
    TLogin Login() const override { return {FUserName, FPassword}; }

    QString FUserName;
    QString FPassword;

    QWidget* tsAcao{};
    QGroupBox* gbBancos{};
    QGroupBox* gbOrigem{};
    QFormLayout* FOrigem{};
    QGroupBox* gbOpcoes{};
    QVBoxLayout* FOpcoes{};
};
