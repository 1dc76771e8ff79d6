/*
 * Sets up a form as a resizable dialog with a read-only text area over a right-aligned row of
 * Imprimir and Sair buttons. The widgets are returned for the caller to fill and connect.
 */
#include "TextViewerLayout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "FormBuilder.h"

TTextViewerLayout BuildTextViewer(QWidget& form, const QString& textName, int width, int height) {
    TTextViewerLayout viewer;
    form.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                        Qt::WindowCloseButtonHint);
    form.resize(width, height);
    auto* layout = new QVBoxLayout(&form);
    viewer.Text = Named<QTextEdit>(&form, {textName});
    viewer.Text->setReadOnly(true);
    // Stretch factor 1 gives the text area all the form's spare height.
    layout->addWidget(viewer.Text, 1);
    auto* buttons = new QHBoxLayout;
    // The leading stretch pushes both buttons to the right edge.
    buttons->addStretch(1);
    viewer.btnImprimir = Named<QPushButton>(&form, {"btnImprimir"}, "Imprimir");
    viewer.btnSair = Named<QPushButton>(&form, {"btnSair"}, "Sair");
    buttons->addWidget(viewer.btnImprimir);
    buttons->addWidget(viewer.btnSair);
    layout->addLayout(buttons);
    return viewer;
}
