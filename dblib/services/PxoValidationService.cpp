/*
 * Builds services-manager repair requests and reads the limbo-transaction list a repair returns.
 * BuildStartParams splits the options into two isc_spb_options integers. FetchLimboTransactionInfo
 * parses the tagged reply into entries kept in FLimboTransactionInfo. FixLimboTransactionErrors
 * then starts a second repair that commits or rolls back each kept entry, so it acts only on what
 * an earlier fetch stored. The anonymous helpers map reply codes to states and advice, and keep
 * only the first text of a multi-database entry.
 */
#include "PxoValidationService.h"

#include <limits>

#include "PxoServiceReply.h"
#include "TextCodec.h"

using TTransactionAction = TLimboTransactionInfo::TTransactionAction;

namespace {

// Any code other than the three known states becomes UnknownState rather than failing the parse.
TTransactionState StateOf(quint8 code) {
    switch (code) {
        case isc_spb_tra_state_limbo:
            return TTransactionState::LimboState;
        case isc_spb_tra_state_commit:
            return TTransactionState::CommitState;
        case isc_spb_tra_state_rollback:
            return TTransactionState::RollbackState;
        default:
            return TTransactionState::UnknownState;
    }
}

// Action follows the advice. Rollback advice gives RollbackAction, while commit and unknown advice
// both give CommitAction, so under NoGlobalAction an entry with no clear advice is committed.
void SetAdvise(TLimboTransactionInfo& info, quint8 code) {
    info.Advise = code == isc_spb_tra_advise_commit     ? TTransactionAdvise::CommitAdvise
                  : code == isc_spb_tra_advise_rollback ? TTransactionAdvise::RollbackAdvise
                                                        : TTransactionAdvise::UnknownAdvise;
    info.Action =
        code == isc_spb_tra_advise_rollback ? TTransactionAction::RollbackAction : TTransactionAction::CommitAction;
}

// A text the entry keeps only when it has none yet: the first database named wins.
void KeepFirst(QString& field, const QByteArray& text) {
    if (field.isEmpty()) field = DecodeUtf8OrWindows1252(text);
}

}  // namespace

// Bounds-checked: -1, or an index equal to the size, gives null instead of throwing.
const TLimboTransactionInfo* TPxoValidationService::LimboTransactionInfo(int Index) const {
    return Index >= 0 && Index < static_cast<int>(FLimboTransactionInfo.size()) ? &FLimboTransactionInfo[Index]
                                                                                : nullptr;
}

// An empty list reports -1, not 0, so callers must treat a negative count as no entries.
int TPxoValidationService::LimboTransactionInfoCount() const {
    return FLimboTransactionInfo.empty() ? -1 : static_cast<int>(FLimboTransactionInfo.size());
}

void TPxoValidationService::BuildStartParams() {
    SetAction(isc_action_svc_repair);
    if (DatabaseName.isEmpty()) RaiseClientError(94);
    StartAction(isc_action_svc_repair);
    StartText(isc_spb_dbname, DatabaseName);
    const auto has = [this](TValidateOption o) { return Options.Contains(o); };
    // Sweep and validate share one options item, and the other repair flags go in a second. Each
    // item is sent only when it has a bit set, so an empty option set sends only the database
    // name.
    qint32 first = 0;
    if (has(TValidateOption::SweepDB)) first |= isc_spb_rpr_sweep_db;
    if (has(TValidateOption::ValidateDB)) first |= isc_spb_rpr_validate_db;
    if (first) StartInteger(isc_spb_options, first);
    qint32 second = 0;
    if (has(TValidateOption::LimboTransactions)) second |= isc_spb_rpr_list_limbo_trans;
    if (has(TValidateOption::CheckDB)) second |= isc_spb_rpr_check_db;
    if (has(TValidateOption::IgnoreChecksum)) second |= isc_spb_rpr_ignore_checksum;
    if (has(TValidateOption::KillShadows)) second |= isc_spb_rpr_kill_shadows;
    if (has(TValidateOption::MendDB)) second |= isc_spb_rpr_mend_db;
    // Full validation without MendDB also sets the validate bit in the second item. {ValidateFull,
    // MendDB} sends full and mend only.
    if (has(TValidateOption::ValidateFull)) {
        second |= isc_spb_rpr_full;
        if (!has(TValidateOption::MendDB)) second |= isc_spb_rpr_validate_db;
    }
    if (second) StartInteger(isc_spb_options, second);
}

void TPxoValidationService::FetchLimboTransactionInfo() {
    // The stored list is cleared before parsing, so a reply that fails to parse leaves it empty
    // rather than stale.
    const QByteArray data = QueryData(isc_info_svc_limbo_trans);
    FLimboTransactionInfo.clear();
    TPxoServiceReply reply(data);
    std::vector<TLimboTransactionInfo> entries;
    bool stateRead = false;  // of the entry being read
    while (!reply.AtEnd()) {
        const quint8 tag = reply.Byte();
        switch (tag) {
            // Each id tag opens a new entry: the plain tags carry a 4-byte id and the _64 tags an
            // 8-byte one. Resetting stateRead lets the new entry take its own first state item.
            case isc_spb_single_tra_id:
            case isc_spb_multi_tra_id:
            case isc_spb_single_tra_id_64:
            case isc_spb_multi_tra_id_64: {
                TLimboTransactionInfo& info = entries.emplace_back();
                info.MultiDatabase = tag == isc_spb_multi_tra_id || tag == isc_spb_multi_tra_id_64;
                info.ID = reply.Integer(tag == isc_spb_single_tra_id || tag == isc_spb_multi_tra_id ? 4 : 8);
                stateRead = false;
                continue;
            }
            default:
                break;
        }
        if (entries.empty()) RaiseClientError(95);  // an item before any transaction
        TLimboTransactionInfo& info = entries.back();
        switch (tag) {
            // Per-database ids are read only to move past them; the entry keeps the id from its
            // opening tag.
            case isc_spb_tra_id:
                reply.Integer(4);  // the transaction's number in one of its databases
                break;
            case isc_spb_tra_id_64:
                reply.Integer(8);
                break;
            case isc_spb_tra_host_site:
                KeepFirst(info.HostSite, reply.Text());
                break;
            case isc_spb_tra_remote_site:
                KeepFirst(info.RemoteSite, reply.Text());
                break;
            case isc_spb_tra_db_path:
                KeepFirst(info.RemoteDatabasePath, reply.Text());
                break;
            // Only an entry's first state item is kept. Later ones, from further databases of the
            // same transaction, are read and dropped.
            case isc_spb_tra_state: {
                const TTransactionState state = StateOf(reply.Byte());
                if (!stateRead) info.State = state;
                stateRead = true;
                break;
            }
            // Advice is not first-wins: each advise item overwrites the entry's Advise and Action.
            case isc_spb_tra_advise:
                SetAdvise(info, reply.Byte());
                break;
            default:
                // An unrecognised tag aborts the whole fetch, which leaves the stored list empty.
                RaiseClientError(95);
        }
    }
    // Entries are published only once the whole reply has parsed.
    FLimboTransactionInfo = std::move(entries);
}

// Sends one commit or rollback item per fetched entry in a single repair request, then starts it.
void TPxoValidationService::FixLimboTransactionErrors() {
    if (DatabaseName.isEmpty()) RaiseClientError(94);
    CheckActive();
    SetAction(isc_action_svc_repair);
    StartAction(isc_action_svc_repair);
    StartText(isc_spb_dbname, DatabaseName);
    for (const TLimboTransactionInfo& info : FLimboTransactionInfo) {
        // Only CommitGlobal, or NoGlobalAction with a committing entry, commits. RollbackGlobal
        // and RecoverTwoPhaseGlobal both lead to rollback.
        bool commit = GlobalAction == TTransactionGlobalAction::CommitGlobal;
        if (GlobalAction == TTransactionGlobalAction::NoGlobalAction)
            commit = info.Action == TTransactionAction::CommitAction;
        // An id from 0 to 2147483647 goes as a 32-bit item. An id of 3000000000, or a negative id,
        // goes as a 64-bit item.
        if (info.ID >= 0 && info.ID <= std::numeric_limits<qint32>::max())
            StartInteger(commit ? isc_spb_rpr_commit_trans : isc_spb_rpr_rollback_trans, static_cast<qint32>(info.ID));
        else
            StartInteger64(commit ? isc_spb_rpr_commit_trans_64 : isc_spb_rpr_rollback_trans_64, info.ID);
    }
    StartService();
}
