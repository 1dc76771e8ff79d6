// tests/support/LoginValueCases.h — user names and passwords holding every kind of printable
// character the server takes (quotes, semicolons, blanks, text beyond ASCII, the longest lengths),
// as a user types them and as they are made on the server; and the values the server cannot take,
// with the words of the refusal that names the limit.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "PrivateServer.h"

struct TLoginUser {
    const char* what;
    QString created;  // the user's name in CREATE USER
    QString typed;    // as a user types it in a login
    QString password;
};

inline const QList<TLoginUser>& LoginUsers() {
    static const QList<TLoginUser> users = {
        {"a quote inside the name and the password", "\"O'Brien\"", "O'Brien", "pa'ss"},
        {"a name and a password that begin with a quote", "\"'Ana\"", "'Ana", "'abc"},
        {"double quotes", "\"\"\"Beto\"", "\"Beto", "x\"y\""},
        {"a name typed between double quotes", "\"Maria\"", "\"Maria\"", " a b "},
        {"semicolons and blanks", "\"a b;c\"", "a b;c", ";; ;"},
        {"text beyond ASCII", QString::fromUtf8("\"João\""), QString::fromUtf8("João"),
         QString::fromUtf8("sênha 'ç\"")},
        {"the longest name and password", QString(31, 'N'), QString(31, 'n'), QString(255, 'p')},
    };
    return users;
}

// Makes the users on the server (again, as they were, when they are there), each allowed to create
// a database of its own.
inline void CreateLoginUsers(PrivateServer& server) {
    QStringList statements;
    for (const TLoginUser& user : LoginUsers())
        statements << "create or alter user " + user.created + " password '" +
                          QString(user.password).replace("'", "''") + "'"
                   << "grant create database to user " + user.created;
    server.Exec(statements);
}

struct TLoginRefusal {
    const char* what;
    QString user;
    QString password;
    QString says;  // the refusal's words
};

inline const QList<TLoginRefusal>& LoginRefusals() {
    static const QList<TLoginRefusal> refusals = {
        // Sent, a name this long would stop the server.
        {"a name over 31 bytes", QString(32, 'N'), "x",
         QString::fromUtf8("O nome de usuário tem 32 bytes: o servidor aceita até 31 bytes (em UTF-8).")},
        {"a name of 10,000 characters", QString(10000, 'N'), "x",
         QString::fromUtf8("O nome de usuário tem 10000 bytes: o servidor aceita até 31 bytes (em UTF-8).")},
        {"a password over 255 bytes", "SYSDBA", QString(128, QChar(0xE9)),
         QString::fromUtf8("A senha tem 256 bytes: o servidor aceita até 255 bytes (em UTF-8).")},
        {"NUL in the name", QString("SYS") + QChar(0) + "DBA", "x",
         QString::fromUtf8("O nome de usuário não pode conter o caractere nulo.")},
        {"NUL in the password", "SYSDBA", QString("plumb") + QChar(0) + "tide",
         QString::fromUtf8("A senha não pode conter o caractere nulo.")},
    };
    return refusals;
}
