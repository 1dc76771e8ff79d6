// main/misc/uHistoricoVersao.h — the version history: the program's release notes, newest first,
// shown and printed.
#pragma once
#include "uFormPadrao.h"

class QPushButton;
class QTextEdit;

class TfHistoricoVersao final : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfHistoricoVersao(QWidget* parent = nullptr);

    void btnImprimirClick();

    QTextEdit* richHistorico{};
    QPushButton* btnImprimir{};
    QPushButton* btnSair{};

protected:
    void FormShow() override;

private:
    void buildLayout();
    void bindEvents();
};
