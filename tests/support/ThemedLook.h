// tests/support/ThemedLook.h — what a theme and the preferences set on a part of a window and every
// control in it, as texts that compare whole: a part built late must look as one built with its window.
#pragma once
#include <Qsci/qsciscintilla.h>

#include <QPalette>
#include <QStringList>
#include <QWidget>

#include "CodeEditorLook.h"

// One text per widget: name, class, font, palette, fill, and a code editor's highlighting and styles;
// sorted, as the order of a widget's parts is Qt's own.
inline QStringList LookOf(QWidget& part) {
    QList<QWidget*> widgets = part.findChildren<QWidget*>();
    widgets.prepend(&part);
    QStringList looks;
    for (const QWidget* w : widgets) {
        QString look = w->objectName() + " " + w->metaObject()->className() + " " + w->font().toString();
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                               QPalette::Button, QPalette::ButtonText})
            look += " " + w->palette().color(QPalette::Active, role).name();
        look += w->autoFillBackground() ? " filled" : " clear";
        if (const auto* editor = qobject_cast<const QsciScintilla*>(w)) {
            const TCodeEditorLook code = EditorLook(*editor);
            look += QStringLiteral(" highlighted:%1 %2 on %3 in %4")
                        .arg(editor->lexer() != nullptr)
                        .arg(code.text.name(), code.paper.name(), code.font.toString());
        }
        looks << look;
    }
    looks.sort();
    return looks;
}
