#include "PxoLoginValues.h"

namespace {

constexpr int kInvalidOption = 111;

// The name between double quotes, inner ones doubled: what the server keeps of it; false for a name
// that is not written so.
bool Delimited(const QString& typed, QString& name) {
    if (typed.size() < 2 || !typed.startsWith('"') || !typed.endsWith('"')) return false;
    const QString inner = typed.mid(1, typed.size() - 2);
    QString kept;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i) == u'"') {
            if (i + 1 >= inner.size() || inner.at(i + 1) != u'"') return false;
            ++i;
        }
        kept += inner.at(i);
    }
    name = kept;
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
    if (const qsizetype bytes = kept.toUtf8().size(); bytes > kMaxUserNameBytes)
        Refuse(QString::fromUtf8("O nome de usuário tem %1 bytes: o servidor aceita até %2 bytes (em UTF-8).")
                   .arg(bytes)
                   .arg(kMaxUserNameBytes));
    if (const qsizetype bytes = password.toUtf8().size(); bytes > kMaxPasswordBytes)
        Refuse(QString::fromUtf8("A senha tem %1 bytes: o servidor aceita até %2 bytes (em UTF-8).")
                   .arg(bytes)
                   .arg(kMaxPasswordBytes));
}
