// dblib/client/PxoLoginValues.h — a user name and a password as the server takes them from a
// parameter block or a tool's environment: checked against what the server and the block can carry
// before anything is sent, and the user name written so that the server reads it as it was typed.
#pragma once
#include <QString>

#include "Pxo.h"
#include "PxoUtils.h"  // kMaxNameBytes, the longest user name too

// The longest password a parameter block carries: its item's length is one byte.
constexpr qsizetype kMaxPasswordBytes = 255;

// A user name or a password the server cannot take, refused before anything is sent; its text
// says why in Portuguese and names the limit. Client error 111.
class EPxoLoginValueError : public EPxoClientError {
    using EPxoClientError::EPxoClientError;
};

// The user name as the server is to read it. The server takes a name that begins with a quote for
// one written between quotes, so such a name goes between double quotes, inner ones doubled, and
// stays exactly as typed; a name typed between double quotes is that exact name already and goes
// as it is; any other goes as typed, and the server reads it without letter case, as always.
QString LoginUserName(const QString& typed);
// EPxoLoginValueError for a user name or a password holding the character NUL, or longer than its
// limit (the user name as the server keeps it, without the quotes that delimit it).
void CheckLoginValues(const QString& user, const QString& password);
