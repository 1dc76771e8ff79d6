/*
 * Turns the backup and restore settings into the start block of a services-manager action.
 * ServiceStart calls BuildStartParams, which sets the action for reading output, begins the block
 * and appends one item per set field, with the file lists last.
 */
#include "PxoBackupRestoreService.h"

void TPxoBackupService::BuildStartParams() {
    if (DatabaseName.isEmpty()) RaiseClientError(94);
    SetAction(isc_action_svc_backup);
    StartAction(isc_action_svc_backup);
    StartText(isc_spb_dbname, DatabaseName);
    StartInteger(isc_spb_options, static_cast<qint32>(Options.Bits()));
    if (Verbose) StartByte(isc_spb_verbose);
    if (BlockingFactor > 0) StartInteger(isc_spb_bkp_factor, BlockingFactor);
    StartFileItems(FBackupFile, isc_spb_bkp_file, isc_spb_bkp_length);
}

void TPxoRestoreService::BuildStartParams() {
    SetAction(isc_action_svc_restore);
    StartAction(isc_action_svc_restore);
    // Values 0 to 6 are the option bits from 256 up; the two fixes travel as text items.
    constexpr unsigned kOptionValues = (1u << (static_cast<int>(TRestoreOption::UseAllSpace) + 1)) - 1;
    // Masking with 127 keeps bits 0 to 6 and drops FixFssMetadata and FixFssData. Multiplying then
    // shifts the rest up to start at the deactivate-index value. The default set, CreateNewDB
    // alone, is bit 5, so 32 times 256 gives 8192.
    StartInteger(isc_spb_options, static_cast<qint32>((Options.Bits() & kOptionValues) * isc_spb_res_deactivate_idx));
    if (Verbose) StartByte(isc_spb_verbose);
    if (!FixCharset.isEmpty()) {
        if (Options.Contains(TRestoreOption::FixFssMetadata)) StartText(isc_spb_res_fix_fss_metadata, FixCharset);
        if (Options.Contains(TRestoreOption::FixFssData)) StartText(isc_spb_res_fix_fss_data, FixCharset);
    }
    if (PageSize > 0) StartInteger(isc_spb_res_page_size, PageSize);
    if (PageBuffers > 0) StartInteger(isc_spb_res_buffers, PageBuffers);
    StartFileItems(FBackupFile, isc_spb_bkp_file, isc_spb_bkp_length);
    StartFileItems(FDatabaseName, isc_spb_dbname, isc_spb_res_length);
}
