// platform/core/Format.h — the class library's printf-style Format over a list of values.
#pragma once
#include <QString>
#include <QVariantList>

// Supports %s, %d, %u, %x (upper-case digits), %e, %f, %g, %n, %m and %%, with
// "-", width and ".precision" ("%.8x" pads hex to eight digits, "%.3d" pads with zeros).
// A placeholder without an argument is left out; arguments beyond the placeholders are ignored.
QString Format(const QString& format, const QVariantList& args);
