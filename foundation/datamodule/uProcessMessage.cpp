// foundation/datamodule/uProcessMessage.cpp
#include "uProcessMessage.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>

// exec() returns when the program ends, because finished accepts the dialog. The window is centred
// on the primary screen's free area and stays where it is when there is no primary screen.
TfProcessMessage::TfProcessMessage(QProcess& processo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("fProcessMessage");
    setFont(QFont("Tahoma", 8));
    setFixedSize(400, 60);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setReadOnly(true);
    layout->addWidget(Memo);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(&processo, &QProcess::finished, this, &QDialog::accept);
}

void TfProcessMessage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The text is set on each show, so a msg changed after construction but before exec is the one
    // displayed.
    Memo->setPlainText(msg);
}
