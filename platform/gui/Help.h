// platform/gui/Help.h — the help files beside the program, shown by the desktop's own viewer.
#pragma once
#include <QString>
#include <QStringList>

enum class THelpResult { Opened, Missing, Failed };

// The file of that name in the "Help" folder under the program's root folder.
QString HelpFilePath(const QString& rootFolder, const QString& fileName);
// Opens a file (help manual, document) with the desktop's program for its kind: Missing when it
// does not exist, Failed when the desktop could not open it. The caller says so to the user.
THelpResult OpenHelpFile(const QString& fileName);
// Help asked for by the user (F1, a manual of the help menu): opens the first of the files that
// exists and tells the user through the prompter when none does ("Arquivo não encontrado!", with
// the file names looked for and the folder searched) or it could not be opened ("Erro ao abrir o
// arquivo!", an error box). The files are in one folder.
THelpResult ShowHelp(const QStringList& fileNames);
