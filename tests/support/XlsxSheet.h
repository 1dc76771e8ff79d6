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
    QMap<QString, QString> cells;     // "B2" → its text
    QStringList types;                // the t attribute of every cell
    QMap<QString, QString> typeOf;    // "B2" → its t attribute ("" for a number)
    QMap<QString, QString> formatOf;  // "B2" → its number format's code ("" for General)
};

// The number format code of each cell style of the workbook, in style order: a custom code, or a
// built-in one by its number ("14", "#21").
inline QStringList CellStyleFormats(const QString& path) {
    QMap<int, QString> custom;
    QStringList formats;
    QXmlStreamReader xml(ZipEntry(path, "xl/styles.xml"));
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"cellXfs") inCellXfs = false;
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"numFmt")
            custom[xml.attributes().value("numFmtId").toInt()] = xml.attributes().value("formatCode").toString();
        else if (xml.name() == u"cellXfs")
            inCellXfs = true;
        else if (inCellXfs && xml.name() == u"xf") {
            const int id = xml.attributes().value("numFmtId").toInt();
            formats << (id == 0 ? QString() : custom.value(id, "#" + QString::number(id)));
        }
    }
    return formats;
}

// The cells of the first sheet, with shared strings looked up.
inline Sheet ReadSheet(const QString& path) {
    const QStringList styles = CellStyleFormats(path);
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
        sheet.typeOf[ref] = type;
        sheet.formatOf[ref] = styles.value(xml.attributes().value("s").toInt());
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
