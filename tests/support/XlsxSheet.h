// tests/support/XlsxSheet.h — what a written spreadsheet holds: an entry of its zip archive and the
// cells of its first sheet. Programs that include it link minizip.
#pragma once
#include <unzip.h>

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// One entry of a zip archive; empty when it is not there.
inline QByteArray ZipEntry(const QString& zipPath, const char* name) {
    unzFile zip = unzOpen(QFile::encodeName(zipPath).constData());
    if (!zip) return {};
    QByteArray out;
    if (unzLocateFile(zip, name, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[4096];
        int n = 0;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) out.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return out;
}

struct Sheet {
    QMap<QString, QString> cells;  // "B2" → its text
    QStringList types;             // the t attribute of every cell
};

// The cells of the first sheet, with shared strings looked up.
inline Sheet ReadSheet(const QString& path) {
    QStringList shared;
    QXmlStreamReader strings(ZipEntry(path, "xl/sharedStrings.xml"));
    while (strings.readNextStartElement() || !strings.atEnd()) {
        if (strings.isStartElement() && strings.name() == u"t")
            shared << strings.readElementText();
        else
            strings.readNext();
    }
    Sheet sheet;
    QXmlStreamReader xml(ZipEntry(path, "xl/worksheets/sheet1.xml"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"c") continue;
        const QString ref = xml.attributes().value("r").toString();
        const QString type = xml.attributes().value("t").toString();
        sheet.types << type;
        QString text;
        while (!(xml.isEndElement() && xml.name() == u"c") && !xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"t") text += xml.readElementText();
            if (xml.isStartElement() && xml.name() == u"v") {
                const QString v = xml.readElementText();
                text = type == "s" ? shared.value(v.toInt()) : v;
            }
        }
        sheet.cells[ref] = text;
    }
    return sheet;
}
