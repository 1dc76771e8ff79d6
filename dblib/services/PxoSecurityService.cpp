/*
 * Manages the users of the server's security database through the services manager. Each field
 * setter stores its value and marks it in FModifyParams. AddUser, DeleteUser and ModifyUser pick
 * the action and call ServiceStart, whose BuildStartParams turns the fields into a start block and
 * then clears them. Listing builds and starts its own block, then reads the whole user list with
 * QueryData and parses it into FUserInfo.
 */
#include "PxoSecurityService.h"

#include "PxoServiceReply.h"
#include "TextCodec.h"

namespace {

// Reads one tagged text item of a user record; any other tag means the record is out of step, so
// client error 95.
QString TextItem(TPxoServiceReply& reply, quint8 tag) {
    if (reply.Byte() != tag) RaiseClientError(95);
    return DecodeUtf8OrWindows1252(reply.Text());
}

int IntegerItem(TPxoServiceReply& reply, quint8 tag) {
    if (reply.Byte() != tag) RaiseClientError(95);
    return static_cast<int>(reply.Integer(4));
}

}  // namespace

// Marking the field is what makes ModifyUser send it; an empty text is still dropped by StartText.
void TPxoSecurityService::SetFirstName(const QString& Value) {
    FFirstName = Value;
    FModifyParams.Include(TSecurityModifyParam::ModifyFirstName);
}

void TPxoSecurityService::SetMiddleName(const QString& Value) {
    FMiddleName = Value;
    FModifyParams.Include(TSecurityModifyParam::ModifyMiddleName);
}

void TPxoSecurityService::SetLastName(const QString& Value) {
    FLastName = Value;
    FModifyParams.Include(TSecurityModifyParam::ModifyLastName);
}

void TPxoSecurityService::SetPassword(const QString& Value) {
    FPassword = Value;
    FModifyParams.Include(TSecurityModifyParam::ModifyPassword);
}

void TPxoSecurityService::SetUserID(int Value) {
    FUserID = Value;
    FModifyParams.Include(TSecurityModifyParam::ModifyUserId);
}

void TPxoSecurityService::SetGroupID(int Value) {
    FGroupID = Value;
    FModifyParams.Include(TSecurityModifyParam::ModifyGroupId);
}

void TPxoSecurityService::SetSecurityAction(TSecurityAction Value) {
    FSecurityAction = Value;
    // Only deletion clears here; the other actions keep the fields until BuildStartParams has used
    // them.
    if (Value == TSecurityAction::ActionDeleteUser) ClearParams();
}

// Resets the marks together with the values, so a later ModifyUser sends only what was set after
// this.
void TPxoSecurityService::ClearParams() {
    FModifyParams = {};
    FFirstName.clear();
    FMiddleName.clear();
    FLastName.clear();
    FPassword.clear();
    FUserID = 0;
    FGroupID = 0;
}

void TPxoSecurityService::AddUser() {
    SetSecurityAction(TSecurityAction::ActionAddUser);
    ServiceStart();
}

void TPxoSecurityService::DeleteUser() {
    SetSecurityAction(TSecurityAction::ActionDeleteUser);
    ServiceStart();
}

void TPxoSecurityService::ModifyUser() {
    SetSecurityAction(TSecurityAction::ActionModifyUser);
    ServiceStart();
}

void TPxoSecurityService::BuildStartParams() {
    const auto has = [this](TSecurityModifyParam p) { return FModifyParams.Contains(p); };
    switch (FSecurityAction) {
        case TSecurityAction::ActionAddUser:
            SetAction(isc_action_svc_add_user);
            // A user name with a blank is refused only on add; delete and modify take the name as
            // typed.
            if (UserName.isEmpty() || UserName.contains(' ')) RaiseClientError(94);
            StartAction(isc_action_svc_add_user);
            StartText(isc_spb_sql_role_name, SQlRole);
            StartText(isc_spb_sec_username, UserName);
            // On add the user and group IDs always go out, as 0 when never set; text fields left
            // empty, the role included, are dropped by StartText.
            StartInteger(isc_spb_sec_userid, FUserID);
            StartInteger(isc_spb_sec_groupid, FGroupID);
            StartText(isc_spb_sec_password, FPassword);
            StartText(isc_spb_sec_firstname, FFirstName);
            StartText(isc_spb_sec_middlename, FMiddleName);
            StartText(isc_spb_sec_lastname, FLastName);
            break;
        case TSecurityAction::ActionDeleteUser:
            SetAction(isc_action_svc_delete_user);
            if (UserName.isEmpty()) RaiseClientError(94);
            StartAction(isc_action_svc_delete_user);
            StartText(isc_spb_sql_role_name, SQlRole);
            StartText(isc_spb_sec_username, UserName);
            break;
        case TSecurityAction::ActionModifyUser:
            SetAction(isc_action_svc_modify_user);
            if (UserName.isEmpty()) RaiseClientError(94);
            StartAction(isc_action_svc_modify_user);
            StartText(isc_spb_sql_role_name, SQlRole);
            StartText(isc_spb_sec_username, UserName);
            if (has(TSecurityModifyParam::ModifyUserId)) StartInteger(isc_spb_sec_userid, FUserID);
            if (has(TSecurityModifyParam::ModifyGroupId)) StartInteger(isc_spb_sec_groupid, FGroupID);
            if (has(TSecurityModifyParam::ModifyPassword)) StartText(isc_spb_sec_password, FPassword);
            if (has(TSecurityModifyParam::ModifyFirstName)) StartText(isc_spb_sec_firstname, FFirstName);
            if (has(TSecurityModifyParam::ModifyMiddleName)) StartText(isc_spb_sec_middlename, FMiddleName);
            if (has(TSecurityModifyParam::ModifyLastName)) StartText(isc_spb_sec_lastname, FLastName);
            break;
        case TSecurityAction::ActionDisplayUser:
            // Reaching here through ServiceStart leaves the start block empty, so StartService
            // raises client error 94.
            break;  // nothing to start: DisplayUser and DisplayUsers list users
    }
    // Runs only when the build did not raise, so after error 94 the fields and marks stay set for
    // another try.
    ClearParams();
}

void TPxoSecurityService::DisplayUser(const QString& AUserName) {
    Display(AUserName);
}

void TPxoSecurityService::DisplayUsers() {
    Display(QString());
}

// Builds the block here rather than through ServiceStart; an empty AUserName leaves out the name
// item, which is how DisplayUsers asks for every user.
void TPxoSecurityService::Display(const QString& AUserName) {
    CheckActive();
    SetSecurityAction(TSecurityAction::ActionDisplayUser);
    SetAction(isc_action_svc_display_user);
    StartAction(isc_action_svc_display_user);
    StartText(isc_spb_sec_username, AUserName);
    StartService();

    const QByteArray data = QueryData(isc_info_svc_get_users);
    // Cleared before parsing and filled only once every record is read, so a reply that fails with
    // error 95 leaves the list empty, not half filled.
    FUserInfo.clear();
    TPxoServiceReply reply(data);
    std::vector<TUserInfo> users;
    // Each record is four text items, then the user and group ID, in fixed order; data that ends
    // mid-record makes the next read raise 95.
    while (!reply.AtEnd()) {
        TUserInfo& user = users.emplace_back();
        user.UserName = TextItem(reply, isc_spb_sec_username);
        user.FirstName = TextItem(reply, isc_spb_sec_firstname);
        user.MiddleName = TextItem(reply, isc_spb_sec_middlename);
        user.LastName = TextItem(reply, isc_spb_sec_lastname);
        user.UserID = IntegerItem(reply, isc_spb_sec_userid);
        user.GroupID = IntegerItem(reply, isc_spb_sec_groupid);
    }
    FUserInfo = std::move(users);
}

const TUserInfo* TPxoSecurityService::UserInfo(int Index) const {
    // Bounds-checked: with three users, Index 3 or -1 gives null.
    return Index >= 0 && Index < static_cast<int>(FUserInfo.size()) ? &FUserInfo[Index] : nullptr;
}

int TPxoSecurityService::UserInfoCount() const {
    return FUserInfo.empty() ? -1 : static_cast<int>(FUserInfo.size());
}
