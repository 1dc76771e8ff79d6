// foundation/datamodule/PreferenceTexts.h — the texts of the preferences file and the data module's
// reading of SQL text: the font style text, the kind of an SQL text and the update service's
// address.
#pragma once
#include <QFont>
#include <QString>

namespace PreferenceTexts {

// "None", then ";B", ";I", ";U", ";S" for bold, italic, underline and strike-out, in that order.
QString StyleText(const QFont& font);
// The font's style replaced by the text's: bold when it holds "B", italic "I", underline "U",
// strike-out "S" (upper case, anywhere; so "None" and "" give a plain font).
void ApplyStyleText(QFont& font, const QString& style);

// "Roteiro" when the text holds a word that changes something (insert, delete, update, create,
// recreate, alter, drop, revoke, grant, commit, declare), else "Consulta" when it holds "select",
// else "". Whole words in any letter case, outside comments, string literals and quoted names.
QString OperationKind(const QString& sql);

// The address of the update service when none is stored: host and path, without "http://".
QString DefaultSiteDesenvolvedor();
// The site without the schemes it begins with ("http://", "HTTPS://", ...), each taken away until
// none is left: the update service is reached over HTTPS only, whatever was typed before its host.
QString SiteWithoutSchemes(const QString& site);

}  // namespace PreferenceTexts
