/*
 * Builds the main window's menu bar and tool bar from the constant tables below. Each menu, item
 * and button becomes a QAction child of the window, with the table's name as its object name, so
 * what an item runs can be bound later under that name. Menus are added in table order. The
 * Metadados menu first gets one Administrar item per administered kind, and the Tema menu gets the
 * theme items after its own empty item list. Tables mark separators by a name starting with N in
 * menus and by a null name among buttons.
 */
#include "uMainMenus.h"

#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>

#include "ObjectKinds.h"
#include "StandardIcon.h"
#include "bsToolBar.h"

// This order is the order of the Tema menu. Each key becomes its action's data, and only the item
// whose key is prata is kept out of the exclusive group.
const TThemeItem kThemeItems[7] = {
    {"mnuDefault", "Windows", "default"}, {"mnuBranco", "Branco", "branco"}, {"mnuAzul", "Azul", "azul"},
    {"mnuVerde", "Verde", "verde"},       {"mnuOuro", "Ouro", "ouro"},       {"mnuPrata", "Prata", "prata"},
    {"mnuNegro", "Negro", "negro"},
};

namespace {

// A menu item; a name of "N…" is a separator.
struct TItem {
    const char* name;
    const char* caption;
};

struct TMenu {
    const char* name;
    const char* caption;
    // An empty list is allowed: the Tema menu is filled from kThemeItems instead.
    QList<TItem> items;
};

// One entry per menu of the bar, in bar order. Only an item name's first character is tested, so
// any item whose name starts with N is a separator, whatever follows.
const QList<TMenu> kMenus = {
    {"mnuServidores", "Servidores", {{"mnuRegistrarServidor", "Registrar Servidor"}}},
    {"mnuBancosDados", "Bancos de Dados", {{"mnuRegistrarBanco", "Registrar Banco"}, {"mnuCriarBanco", "Criar Banco"}}},
    {"mnuMetadados", "Metadados", {{"N4", ""}}},  // after an "Administrar" item per kind
    {"mnuFerramentas",
     "Ferramentas",
     {{"mnuBackup", "Backup"},
      {"mnuRestore", "Restore"},
      {"mnuStatistical", "Estatísticas"},
      {"mnuValidation", "Validação/Reparação"},
      {"mnuExtrairDDL", "Extrair DDL"},
      {"N1", ""},
      {"mnuPreferencias", "Preferências"}}},
    {"mnuDocumentos",
     "Documentos",
     {{"mnuCentralDocumentos", "Central Documentos"},
      {"mnuArquivosDoc", "Arquivos doc"},
      {"mnuArquivosHtml", "Arquivos html"},
      {"mnuArquivosPdf", "Arquivos pdf"},
      {"mnuArquivosTxt", "Arquivos txt"},
      {"mnuArquivoXls", "Arquivos xls"},
      {"mnuArquivosZip", "Arquivos zip"},
      {"mnuArquivosTodos", "Todos os arquivos"}}},
    {"mnuTema", "Tema", {}},
    {"Ajuda1",
     "Ajuda",
     {{"mnuSobre", "Sobre"},
      {"mnuAjudaManualPDF", "Manual PDF"},
      {"mnuAjudaManualCHM", "Manual HTML"},  // the HTML manual: the compiled Windows help has no viewer here
      {"N2", ""},
      {"mnuLeiame", "Informações Gerais"},
      {"mnuLicenca", "Licença"},
      {"N3", ""},
      {"mnuVerificarVersao", "Atualizar Versão"},
      {"btnHistoricoVersoes", "Histórico de Versões"}}},
};

// A tool bar button: its hint is its text; a null name is a separator.
struct TButton {
    const char* name;
    const char* hint;
    // Not read for separators, whose fields are all empty.
    QStyle::StandardPixmap icon;
};

// Three null entries split the buttons into four groups; for example, the first group holds only
// btnRegistrarServidor.
const QList<TButton> kButtons = {
    {"btnRegistrarServidor", "Registrar Servidor", QStyle::SP_ComputerIcon},
    {nullptr, nullptr, {}},
    {"btnRegistrarBanco", "Registrar Banco", QStyle::SP_DriveHDIcon},
    {"btnAbrirBanco", "Abrir Banco", QStyle::SP_DialogOpenButton},
    {"btnCriarBanco", "Criar Banco", QStyle::SP_FileDialogNewFolder},
    {nullptr, nullptr, {}},
    {"btnBackup", "Backup", QStyle::SP_DialogSaveButton},
    {"btnRestore", "Restore", QStyle::SP_BrowserReload},
    {"btnStatistical", "Estatísticas", QStyle::SP_FileDialogInfoView},
    {"btnValidation", "Validação", QStyle::SP_DialogApplyButton},
    {"btnRecovery", "Recuperação", QStyle::SP_DialogResetButton},
    {"btnPreferencias", "Preferências", QStyle::SP_FileDialogDetailedView},
    {nullptr, nullptr, {}},
    {"btnSair", "Sair da ferramenta", QStyle::SP_DialogCloseButton},
};

// The action is parented to the window rather than to a menu or bar, so it lives as long as the
// window does, whichever container shows it.
QAction* NewAction(QMainWindow& window, const QString& name, const QString& caption) {
    auto* action = new QAction(caption, &window);
    action->setObjectName(name);
    return action;
}

// "Administrar Geradores" and its like, one per kind the user administers (system tables are only
// examined), named by the kind's widgets and captioned by its editor.
void AddAdministerItems(QMainWindow& window, QMenu& menu) {
    // Follows the order of kObjectKinds, so the Administrar items appear in the kinds' order.
    for (const TObjectKind& kind : kObjectKinds) {
        if (!kind.administered) continue;
        menu.addAction(NewAction(window, kind.MenuItemName(),
                                 QStringLiteral("Administrar ") + QString::fromUtf8(kind.editorCaption)));
    }
}

}  // namespace

void BuildMainMenu(QMainWindow& window, QMenuBar& menuBar, TbsToolBar& toolBar) {
    for (const TMenu& m : kMenus) {
        QMenu* menu = menuBar.addMenu(m.caption);
        menu->setObjectName(m.name);
        // The menu's own action gets the same name as the menu, so either one can be found under
        // that name.
        menu->menuAction()->setObjectName(m.name);
        // Runs before the item loop, which puts the Administrar items above the N4 separator
        // listed for this menu.
        if (QLatin1String(m.name) == QLatin1String("mnuMetadados")) AddAdministerItems(window, *menu);
        for (const TItem& item : m.items) {
            // Every item name in the table is non-null, so its first character can be read; a
            // leading N makes a separator that keeps the item's name.
            if (item.name[0] == 'N') {
                menu->addSeparator()->setObjectName(item.name);
                continue;
            }
            QAction* action = NewAction(window, item.name, item.caption);
            menu->addAction(action);
        }
        // Only the Tema menu goes on to the theme items.
        if (QLatin1String(m.name) != QLatin1String("mnuTema")) continue;
        auto* radios = new QActionGroup(menu);
        // ExclusiveOptional keeps at most one grouped theme checked, and lets the checked one be
        // unchecked so that none is checked.
        radios->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        for (const TThemeItem& theme : kThemeItems) {
            QAction* action = NewAction(window, theme.name, theme.caption);
            action->setCheckable(true);
            action->setData(QString::fromLatin1(theme.key));
            // The Prata action is checkable but outside the group, so checking it does not uncheck
            // a grouped theme, and checking a grouped theme does not uncheck it.
            if (QLatin1String(theme.key) != QLatin1String("prata")) radios->addAction(action);
            menu->addAction(action);
        }
    }
    // Each button shows its hint text under its icon.
    toolBar.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const TButton& b : kButtons) {
        // A null name marks a separator; its hint and icon are not read.
        if (!b.name) {
            toolBar.addSeparator();
            continue;
        }
        QAction* action = NewAction(window, b.name, b.hint);
        action->setToolTip(b.hint);
        action->setIcon(StandardIcon(*QApplication::style(), b.icon));
        toolBar.addAction(action);
    }
}
