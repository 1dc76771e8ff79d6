/*
 * Gathers facts about the data module's connection into a TDatabaseFacts: two catalog statements,
 * the "lc_ctype" connection parameter, the memory status text, and database-information calls.
 * InfoPaneLines then turns those facts into the information pane's fixed lines.
 */
#include "uMainInfo.h"

#include "CatalogStatements.h"
#include "PxoDatabaseInfo.h"
#include "udmPxo.h"
#include "ztFuncs.h"

TDatabaseFacts ReadDatabaseFacts(TfdmPxo& dm) {
    TDatabaseFacts facts;
    facts.DefaultCharSet = dm.ComandoPxoSQL(CatalogStatements::DefaultCharSet());
    facts.DefaultCollate = dm.ComandoPxoSQL(CatalogStatements::DefaultCollation());
    facts.CurrentCharSet = dm.GetDBParams("lc_ctype");
    facts.Memory = MemoryStatusText();
    // The information object is bound to the data module's connection before any of its calls.
    TPxoDatabaseInfo info;
    info.SetDatabase(&dm.PxoDatabase);
    facts.FileName = info.DBFileName();
    facts.SiteName = info.DBSiteName();
    facts.ServerVersion = info.Version();
    facts.ODSMajor = info.ODSMajorVersion();
    facts.ODSMinor = info.ODSMinorVersion();
    facts.Dialect = info.DBSQLDialect();
    facts.PageSize = info.PageSize();
    facts.Allocation = info.Allocation();
    facts.Buffers = info.NumBuffers();
    facts.Users = info.UserNames().Lines();
    return facts;
}

// Numbers are written in decimal, so ODS major 12 and minor 0 show as "12.0". Connected users are
// appended one per line after their heading, and with none the heading is the last line.
QStringList InfoPaneLines(const TDatabaseFacts& f) {
    const auto n = [](int value) { return QString::number(value); };
    return QStringList{"Banco de Dados:",
                       f.FileName,
                       "",
                       "Máquina: " + f.SiteName,
                       "Memória: " + f.Memory,
                       "",
                       "Versão do Servidor: " + f.ServerVersion,
                       "Versão da ODS: " + n(f.ODSMajor) + "." + n(f.ODSMinor),
                       "Dialeto: " + n(f.Dialect),
                       "Tamanho da Página: " + n(f.PageSize),
                       "Páginas Alocadas: " + n(f.Allocation),
                       "Buffers: " + n(f.Buffers),
                       "",
                       "Default CharSet: " + f.DefaultCharSet,
                       "Default Collate: " + f.DefaultCollate,
                       "",
                       "Current CharSet: " + f.CurrentCharSet,
                       "Usuários conectados:"} +
           f.Users;
}
