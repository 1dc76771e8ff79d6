// editors/objects/CodeScripts.h — the frame of the CREATE scripts the procedure and trigger editors
// generate for the code editor: a SET TERM pair around the object, and the marker line after which
// the user's code goes.
#pragma once
#include <QString>
#include <QStringList>

inline const QString kCodeMarker = QStringLiteral("/* Insira o seu código abaixo */");

// "SET TERM ^;", the head lines, then BEGIN, the marker, an empty line, END, "^" and "SET TERM ;^",
// joined by CR LF without a line break after the last, as the script runner reads it.
QString CodeScript(const QStringList& head);
