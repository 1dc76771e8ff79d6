/*
 * Wraps the given head lines in the SET TERM and BEGIN … END frame of a code script.
 */
#include "CodeScripts.h"

QString CodeScript(const QStringList& head) {
    return (QStringList{"SET TERM ^;"} + head + QStringList{"BEGIN", kCodeMarker, "", "END", "^", "SET TERM ;^"})
        .join("\r\n");
}
