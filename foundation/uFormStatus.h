// foundation/uFormStatus.h — window placement files: where each form was on screen, kept in
// "<profile folder>/<form name>.txt" (an ini file despite the extension), section "FormStatus".
#pragma once
#include <QString>

class QWidget;

// Restores the placement when the file exists: maximized when "Maximized" says so (default
// given), else Left, Top, Width and Height, each missing or non-numeric key keeping the form's
// current value. True.
bool LoadFormStatus(const QString& folder, QWidget& form, bool defaultMaximized);
// Writes "Maximized" ("1"/"0") and, only when not maximized, Left, Top, Width and Height, so a
// maximized form keeps its last normal placement. True.
bool SaveFormStatus(const QString& folder, const QWidget& form);
// Deletes the files of the folder matching the mask ("fTabelas*.txt"), within the program's root
// folder only. True.
bool DeleteProfileFiles(const QString& folder, const QString& mask, const QString& rootFolder);
