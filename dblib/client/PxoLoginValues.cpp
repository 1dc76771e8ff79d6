#include "PxoLoginValues.h"

namespace {

constexpr int kInvalidOption = 111;

// The name between double quotes, inner ones doubled: what the server keeps of it, read by the
// identifier rule; false for a name that is not written so.
bool Delimited(const QString& typed, QString& name) {
    if (!typed.startsWith('"')) return false;
    const QString read = NormalizeIdentifier(3, typed);
    if (read.isEmpty()) return false;
    name = read;
    return true;
}

[[noreturn]] void Refuse(const QString& why) {
    throw EPxoLoginValueError(kInvalidOption, why);
}

}  // namespace

QString LoginUserName(const QString& typed) {
    QString name;
    if (Delimited(typed, name)) return typed;
    if (!typed.startsWith('"') && !typed.startsWith('\'')) return typed;
    return "\"" + QString(typed).replace("\"", "\"\"") + "\"";
}

void CheckLoginValues(const QString& user, const QString& password) {
    if (user.contains(QChar(0))) Refuse(QString::fromUtf8("O nome de usuário não pode conter o caractere nulo."));
    if (password.contains(QChar(0))) Refuse(QString::fromUtf8("A senha não pode conter o caractere nulo."));
    QString kept = user;
    Delimited(user, kept);
    // A longer one stops a Firebird 3 server outright (its authentication asserts the length).
    if (const qsizetype bytes = kept.toUtf8().size(); bytes > kMaxNameBytes)
        Refuse(QString::fromUtf8("O nome de usuário tem %1 bytes: o servidor aceita até %2 bytes (em UTF-8).")
                   .arg(bytes)
                   .arg(kMaxNameBytes));
    if (const qsizetype bytes = password.toUtf8().size(); bytes > kMaxPasswordBytes)
        Refuse(QString::fromUtf8("A senha tem %1 bytes: o servidor aceita até %2 bytes (em UTF-8).")
                   .arg(bytes)
                   .arg(kMaxPasswordBytes));
}
