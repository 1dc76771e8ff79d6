// editors/objects/uDominios.h — the domain editor: the user domains of the open database, one domain's
// definition in the panel (its stored type read back as it was declared), the fields a type takes
// while a domain is created, the CREATE DOMAIN text, and drop.
#pragma once
#include "DomainStatements.h"
#include "uObjectEditorForm.h"

class QCheckBox;
class TTypeBoxes;
class TbsComboBox;

class TfDominios final : public TObjectEditorForm {
    Q_OBJECT
public:
    explicit TfDominios(TfdmPxo& dm, QWidget* parent = nullptr);

    // Leaving the type box while a domain is created: its text trimmed, a keyword in capitals. The
    // fields follow each change of the type already; nothing moves the focus.
    void edTipoDadoExit();

    // The type and the boxes that depend on it.
    TTypeBoxes* TypeBoxes{};
    TbsComboBox* edTipoDado{};
    TbsEdit* edTamanho{};
    TbsEdit* edEscala{};
    TbsEdit* edSubtipo{};
    TbsEdit* edSegmento{};
    TbsComboBox* edCharSet{};
    TbsComboBox* edOrdenacao{};
    TbsEdit* edValorPadrao{};
    TbsEdit* edRestricao{};
    TbsEdit* edDimensao1{};
    TbsEdit* edDimensao2{};
    QCheckBox* chkNull{};

protected:
    void buildPanel(QGridLayout& panel) override;
    QString ListStatement(TListOrder order) const override;
    void ListOpened(TDataSet& list) override;
    QString DetailStatement(const QString& name) const override;
    void ShowDetail(TPxoQuery& row) override;
    QString CreateStatement() override;
    // The type's boxes, checked before the domain is sent.
    bool ValidateKindFields() override;
    QList<QWidget*> Campos() const override;
    void ClearKindFields() override;
    void EnableKindControls() override;
    void FillLists() override;

private:
    // The panel's fields but the name, as typed; and written back, the name left as it is.
    TDomainFields ReadFields() const;
    void WriteFields(const TDomainFields& fields);

    // Whether RDB$FIELDS has RDB$FIELD_PRECISION and RDB$FIELD_SCALE; read once, as the list is first
    // filled.
    bool FPrecisionAndScale = false;
};
