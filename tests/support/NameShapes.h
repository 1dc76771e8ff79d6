// tests/support/NameShapes.h — the shapes of names the names matrices give their objects and columns:
// upper case, a leading blank, lower case beside its upper-case twin, a double quote inside, accents
// beside their twin, Cyrillic, a keyword, a reserved word, the longest name the server takes.
#pragma once
#include <QString>
#include <iterator>

#include "PxoUtils.h"

namespace nameshapes {

enum class Shape {
    Upper,
    LeadingBlank,
    Lower,
    Twin,
    Quote,
    Accents,
    AccentsTwin,
    Cyrillic,
    Keyword,
    Reserved,
    Longest
};

inline constexpr struct {
    Shape shape;
    const char* label;
} kShapes[] = {
    {Shape::Upper, "upper case"},          {Shape::LeadingBlank, "leading blank"},  {Shape::Lower, "lower case"},
    {Shape::Twin, "its upper-case twin"},  {Shape::Quote, "a double quote inside"}, {Shape::Accents, "accents"},
    {Shape::AccentsTwin, "accents' twin"}, {Shape::Cyrillic, "Cyrillic"},           {Shape::Keyword, "a keyword"},
    {Shape::Reserved, "a reserved word"},  {Shape::Longest, "the longest name"},
};
inline constexpr int kShapeCount = static_cast<int>(std::size(kShapes));

// The longest name the server takes, in bytes of UTF-8.
inline constexpr int kLongest = kMaxNameBytes;

// A name of that shape for objects whose names begin with prefix (lower case).
inline QString NameOf(Shape shape, const QString& prefix, const QString& keyword, const QString& reserved) {
    const QString upper = prefix.toUpper();
    switch (shape) {
        case Shape::Upper:
            return upper + "_ALTO";
        case Shape::LeadingBlank:
            return " " + prefix + "_low";
        case Shape::Lower:
            return prefix + "_low";
        case Shape::Twin:
            return upper + "_LOW";
        case Shape::Quote:
            return prefix + "\"b";
        case Shape::Accents:
            return prefix + QString::fromUtf8("_ação");
        case Shape::AccentsTwin:
            return upper + QString::fromUtf8("_AÇÃO");
        case Shape::Cyrillic:
            return prefix + QString::fromUtf8("_Вася");
        case Shape::Keyword:
            return keyword;
        case Shape::Reserved:
            return reserved;
        case Shape::Longest: {
            QString name = prefix + "_";
            while (name.toUtf8().size() + 2 <= kLongest) name += QString::fromUtf8("ç");
            while (name.toUtf8().size() < kLongest) name += "x";
            return name;
        }
    }
    return {};
}

// The name as a statement, a message and a name box write it.
inline QString Written(const QString& name) {
    return QuoteIdentifierIfNeeded(3, name);
}

}  // namespace nameshapes
