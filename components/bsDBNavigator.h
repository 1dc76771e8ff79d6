// components/bsDBNavigator.h — the data navigator: ten buttons that move through a dataset, insert,
// delete, edit, post, cancel and refresh its rows, each enabled by the dataset's state, with
// Portuguese hints and a delete that asks "Excluir o registro?" unless the form asks on its own.
#pragma once
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

#include "DataSource.h"

class QToolButton;

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
constexpr int kNavigateButtonCount = 10;

class TbsDBNavigator : public QWidget {
    Q_OBJECT
public:
    using TNavClick = std::function<void(TNavigateBtn Button)>;

    explicit TbsDBNavigator(QWidget* parent = nullptr);
    ~TbsDBNavigator() override;

    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource* value);
    // One hint a button, in the buttons' order; an empty or missing text gives the button its
    // default hint ("Primeiro registro", "Registro anterior", …).
    QStringList Hints() const;
    void SetHints(const QStringList& value);
    // Asks before a delete; a form that asks its own question turns it off.
    bool ConfirmDelete = true;
    QToolButton* Button(TNavigateBtn button) const { return FButtons[button]; }

    // Before the button acts (and before the delete question); raising EAbort (or any error) stops
    // the action and OnClick.
    TNavClick BeforeAction;
    // After the button's action, also after a delete the question declined.
    TNavClick OnClick;

    // What a click on the button does: BeforeAction, the action, OnClick; nothing while the
    // dataset is closed. What they raise reaches the caller; the buttons' own clicks show it, and
    // pass an EAbort over in silence.
    void BtnClick(TNavigateBtn button);

private:
    class TNavLink : public TDataLink {
    public:
        explicit TNavLink(TbsDBNavigator* navigator) : FNavigator(navigator) {}

    protected:
        void ActiveChanged() override { FNavigator->UpdateButtons(); }
        void DataSetChanged() override { FNavigator->UpdateButtons(); }
        void EditingChanged() override { FNavigator->UpdateButtons(); }

    private:
        TbsDBNavigator* FNavigator;
    };

    void UpdateButtons();

    TNavLink FLink{this};
    std::array<QToolButton*, kNavigateButtonCount> FButtons{};
};
