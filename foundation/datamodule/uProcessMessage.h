// foundation/datamodule/uProcessMessage.h — the small borderless window that shows "Processo iniciado.
// Aguarde..." while an external program runs, and closes itself when the program ends.
#pragma once
#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QProcess;

class TfProcessMessage final : public QDialog {
    Q_OBJECT
public:
    // processo: the started program the window waits for.
    explicit TfProcessMessage(QProcess& processo, QWidget* parent = nullptr);

    QString msg = QStringLiteral("Processo iniciado. Aguarde...");
    QPlainTextEdit* Memo{};

protected:
    void showEvent(QShowEvent* event) override;  // msg becomes the memo's only line
};
