// dblib/extract/PxoExtractGrants.h — DDL of roles and privileges: CREATE ROLE, the grants on tables,
// views and procedures, usage of sequences and exceptions, and role memberships.
#pragma once
#include <QString>

class TPxoExtractContext;

class TPxoExtractGrants {
public:
    explicit TPxoExtractGrants(TPxoExtractContext& Context) : C(Context) {}

    void ExtractRoles(const QString& Name);
    // Roles, then every privilege of the database.
    void ExtractGrants();
    void ExtractRoleGrants(const QString& Terminator);
    // USAGE granted on sequences and exceptions.
    void ExtractUsageGrants(const QString& Terminator);
    // The privileges granted on one table, view or procedure (or the members of one role).
    void ExtractObjectGrants(const QString& ObjectName, const QString& Terminator);

private:
    bool ExtractRelationGrants(const QString& ObjectName, const QString& Terminator);
    bool ExtractProcedureGrants(const QString& ObjectName, const QString& Terminator);
    void ExtractRoleMembers(const QString& ObjectName, const QString& Terminator);

    TPxoExtractContext& C;
};
