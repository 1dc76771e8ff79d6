// dblib/services/PxoSecurityService.h — the users of the server's security database through the
// services manager: add, change, delete and list.
#pragma once
#include <vector>

#include "PxoServices.h"

enum class TSecurityAction { ActionAddUser, ActionDeleteUser, ActionModifyUser, ActionDisplayUser };
// Which user fields were set since they were last cleared.
enum class TSecurityModifyParam {
    ModifyFirstName,
    ModifyMiddleName,
    ModifyLastName,
    ModifyUserId,
    ModifyGroupId,
    ModifyPassword
};
using TSecurityModifyParams = TPxoSet<TSecurityModifyParam>;

struct TUserInfo {
    QString FirstName;
    int GroupID = 0;
    QString LastName;
    QString MiddleName;
    int UserID = 0;
    QString UserName;
};

class TPxoSecurityService : public TPxoControlAndQueryService {
    Q_OBJECT
public:
    using TPxoControlAndQueryService::TPxoControlAndQueryService;

    // The user fields: each writer marks its field as set.
    const QString& FirstName() const { return FFirstName; }
    void SetFirstName(const QString& Value);
    const QString& MiddleName() const { return FMiddleName; }
    void SetMiddleName(const QString& Value);
    const QString& LastName() const { return FLastName; }
    void SetLastName(const QString& Value);
    const QString& Password() const { return FPassword; }
    void SetPassword(const QString& Value);
    int UserID() const { return FUserID; }
    void SetUserID(int Value);
    int GroupID() const { return FGroupID; }
    void SetGroupID(int Value);
    TSecurityModifyParams ModifyParams() const { return FModifyParams; }
    // Kept across actions.
    QString UserName;
    QString SQlRole;

    TSecurityAction SecurityAction() const { return FSecurityAction; }
    void SetSecurityAction(TSecurityAction Value);  // ActionDeleteUser clears the user fields

    // After each of these three the user fields are cleared. Client error 94 without a user
    // name, and for AddUser also for a name with a blank.
    void AddUser();
    void DeleteUser();
    void ModifyUser();  // sends only the fields that were set
    // Lists one user, or every user, into UserInfo. Client error 95 for a reply that is not the
    // user list or whose records do not follow its items.
    void DisplayUser(const QString& AUserName);
    void DisplayUsers();

    // The listed user at Index, null outside 0..count-1.
    const TUserInfo* UserInfo(int Index) const;
    // The number of listed users; -1 when there are none.
    int UserInfoCount() const;

protected:
    void BuildStartParams() override;

private:
    void ClearParams();
    void Display(const QString& AUserName);

    QString FFirstName, FMiddleName, FLastName, FPassword;
    int FUserID = 0;
    int FGroupID = 0;
    TSecurityModifyParams FModifyParams;
    TSecurityAction FSecurityAction = TSecurityAction::ActionAddUser;
    std::vector<TUserInfo> FUserInfo;
};
