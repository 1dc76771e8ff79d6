// dblib/services/PxoValidationService.h — validation, repair and sweep through the services manager,
// and the two-phase transactions left in limbo.
#pragma once
#include <vector>

#include "PxoServices.h"

enum class TValidateOption {
    LimboTransactions,
    CheckDB,
    IgnoreChecksum,
    KillShadows,
    MendDB,
    SweepDB,
    ValidateDB,
    ValidateFull
};
using TValidateOptions = TPxoSet<TValidateOption>;

enum class TTransactionGlobalAction { CommitGlobal, RollbackGlobal, RecoverTwoPhaseGlobal, NoGlobalAction };
enum class TTransactionState { LimboState, CommitState, RollbackState, UnknownState };
enum class TTransactionAdvise { CommitAdvise, RollbackAdvise, UnknownAdvise };

// One transaction in limbo. A multi-database transaction keeps the site, path and state of the
// first database the server names for it.
struct TLimboTransactionInfo {
    // Nested: the connection has a transaction action of its own.
    enum class TTransactionAction { CommitAction, RollbackAction };

    TTransactionAction Action = TTransactionAction::CommitAction;
    TTransactionAdvise Advise = TTransactionAdvise::UnknownAdvise;
    QString HostSite;
    qint64 ID = 0;  // 64-bit ids come from the server's 64-bit items
    bool MultiDatabase = false;
    QString RemoteDatabasePath;
    QString RemoteSite;
    TTransactionState State = TTransactionState::UnknownState;
};

class TPxoValidationService : public TPxoControlAndQueryService {
    Q_OBJECT
public:
    using TPxoControlAndQueryService::TPxoControlAndQueryService;

    QString DatabaseName;
    TTransactionGlobalAction GlobalAction = TTransactionGlobalAction::CommitGlobal;
    TValidateOptions Options;

    // The fetched entry at Index, null outside 0..count-1.
    const TLimboTransactionInfo* LimboTransactionInfo(int Index) const;
    // The number of fetched entries; -1 when there are none.
    int LimboTransactionInfoCount() const;

    // Reads the limbo transactions the running repair lists. Client error 95 for a reply that is
    // not the limbo list or does not follow its items.
    void FetchLimboTransactionInfo();
    // Starts a repair that commits or rolls back every fetched transaction by GlobalAction.
    void FixLimboTransactionErrors();  // client error 94 without a database name

protected:
    void BuildStartParams() override;  // client error 94 without a database name

private:
    std::vector<TLimboTransactionInfo> FLimboTransactionInfo;
};
