// main/ddl/uExtrairDDL.h — the DDL extraction dialog: a tree of the open database's objects by kind,
// ticked one by one or a kind at a time, and one script with the DDL of every ticked object (with
// the grants on it, its descriptions and the collations it uses) in the order of the whole
// database's script, where each object comes after what it uses whatever its kind, shown read-only
// and saved, printed or previewed as a report.
#pragma once
#include <QStringList>
#include <array>
#include <functional>

#include "PxoExtractScript.h"
#include "PxoExtractTypes.h"
#include "uFormPadrao.h"

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QsciScintilla;
class TStringList;
class TfdmPxo;

class TfExtrairDDL final : public TfFormPadrao {
    Q_OBJECT
public:
    TfExtrairDDL(TfdmPxo& dm, QWidget* parent = nullptr);

    // One kind of the tree: its node's text, how its names are listed, and the extractor's kind.
    struct TKind {
        const char* text;
        std::function<void(TfdmPxo&, TStringList&)> names;
        TExtractObjectTypes kind;
    };
    static const std::array<TKind, 12>& Kinds();

    // A node's tick: 0 not ticked, 1 ticked, 2 (kind nodes) some of its objects ticked.
    static int State(const QTreeWidgetItem& node);

    void CarregaArvore();
    void HabilitaBotoes();
    void MostraAviso(QLabel& panel, bool visible, const QString& text);
    // A click on a node: it, and for a kind node its objects, tick or untick; a kind follows its objects.
    void TreeViewClick(QTreeWidgetItem* node);
    void btnExtrairClick();
    void btnSalvarClick();
    void btnImprimirClick();
    void btnVisualizarClick();
    void btnSelectAllClick() { SetAll(1); }
    void btnSelectNoneClick() { SetAll(0); }
    void btnExpandirClick();
    void btnRetrairClick();

    // The script's lines, the source of saving, printing and the report.
    const QStringList& RichDDL() const { return FRichDDL; }

    QToolButton* btnSelectAll{};
    QToolButton* btnSelectNone{};
    QToolButton* btnExpandir{};
    QToolButton* btnRetrair{};
    QTreeWidget* TreeView{};
    QLabel* pnlMarqueeDDL{};
    QsciScintilla* Editor{};
    QPushButton* btnExtrair{};
    QPushButton* btnSalvar{};
    QPushButton* btnVisualizar{};
    QPushButton* btnImprimir{};
    QPushButton* btnSair{};

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void bindEvents();
    void SetAll(int state);
    bool AnyTicked() const;
    // The section of a piece's kind: its node's text.
    static QString KindText(TExtractObjectTypes kind);
    // Every piece of the database's script; false when the run was stopped first.
    bool ReadPieces(QList<TScriptPiece>& APieces);

    TfdmPxo& FDm;
    bool FOnClick = true;  // false: the click under way expanded or collapsed a node
    QStringList FRichDDL;
};
