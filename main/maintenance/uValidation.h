// main/maintenance/uValidation.h — validating or repairing a registered database through the
// services manager or gfix, with the credentials of its registration.
#pragma once
#include <QString>

#include "DatabaseCheckForm.h"
#include "PxoValidationService.h"

class QRadioButton;

// The switches and the service's options of one scope.
struct TValidationScope {
    TValidateOptions Options;
    QString Switches;  // gfix's, blank-separated
};

// The opener shows it modally. It refuses the database the program has open.
class TfValidation final : public TfDatabaseCheck {
    Q_OBJECT
public:
    TfValidation(TfdmPxo& dm, QWidget* parent = nullptr);
    ~TfValidation() override;

    // The scope of the action chosen: a validation's "simples", "padrão" or "completa" (0, 1, 2), a
    // repair's "padrão" or "completa" (0, 1).
    static TValidationScope Scope(bool ARepair, int AScope);

protected:
    QString LogWord() const override;

private:
    void buildLayout();
    void bindEvents();

    void AjustaAcao();
    void btnRestaurarPadroesClick();
    void btnExecutarClick();
    // The refusal's text when the program's connection is on a database of the path's file name;
    // "" otherwise.
    QString OpenDatabaseRefusal() const;
    TValidationScope ChosenScope() const;
    void ValidaServico();
    void ValidaGfix();
    QString Action() const;  // "Validação" or "Reparação", by the scope group shown

    QGroupBox* gbAcao{};
    QRadioButton* rbValidar{};
    QRadioButton* rbReparar{};
    QGroupBox* gbValidacao{};
    QRadioButton* rbValidacaoSimples{};
    QRadioButton* rbValidacaoPadrao{};
    QRadioButton* rbValidacaoCompleta{};
    QGroupBox* gbReparacao{};
    QRadioButton* rbReparacaoPadrao{};
    QRadioButton* rbReparacaoCompleta{};
    QCheckBox* chkGfix{};
};
