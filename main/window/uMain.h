// main/window/uMain.h — the main window, the program's main form: its frame, the version texts it
// gives the data module, and the version bookkeeping in the legacy file Quarvel.ini.
#pragma once
#include <QMainWindow>

#include "bsFileVersion.h"

class TbsStatusBar;
class TfdmPxo;

class TfMain final : public QMainWindow {
    Q_OBJECT
public:
    // dm: the program's data module, which outlives the window.
    explicit TfMain(TfdmPxo& dm, QWidget* parent = nullptr);

private:
    void buildLayout();
    void FormCreate();
    // A new product version forgets the saved window placements ("f*.txt" of the profile folder).
    void RegistraVersao();

    TfdmPxo& FDm;
    TbsFileVersion bsFileVersion;
    QWidget* pnCentral{};
    TbsStatusBar* StatusBar{};
};
