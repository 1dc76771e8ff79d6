// tests/support/TestFiles.h — files a test lays down before it runs what reads them.
#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Writes the bytes to path, making its folder when missing; executable for the owner when asked.
inline void WriteFile(const QString& path, const QByteArray& bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    file.close();
    if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// An empty file at path.
inline void Touch(const QString& path) {
    WriteFile(path, {});
}

// An ini file of about 32 MB (5,000 sections of 100 keys) whose last section "Janelas" holds
// SaveWindowsLength=S: a reader that parses it once a value never ends.
inline QByteArray HugePreferences() {
    QByteArray bytes;
    const QByteArray filler(40, 'x');
    bytes.reserve(32 << 20);
    for (int section = 0; section < 5000; ++section) {
        bytes += "[Guia " + QByteArray::number(section) + "]\r\n";
        for (int key = 0; key < 100; ++key) bytes += "Chave " + QByteArray::number(key) + "=" + filler + "\r\n";
    }
    bytes += "[Janelas]\r\nSaveWindowsLength=S\r\n";
    return bytes;
}
