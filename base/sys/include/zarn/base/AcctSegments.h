#pragma once
// General-ledger account codes built from up to three segments (entity,
// cost centre, natural account) at the positions, lengths and separator the
// Sys row sets, and the system's fifteen control accounts.
//
// Contract: AccountLayout is a plain copy of the Sys settings, so building
// and splitting codes needs no open dataset; the routines without a layout
// read the program's system data module (dmSys()), which must be open. A
// build whose three positions are not all different answers LOCS unchanged.
// Segments are always taken at their own positions; a position beyond the
// code gives a shorter or empty segment.

#include <QString>

#include <array>

namespace zarn {

class TdmSys;

struct AccountLayout {
    int entPos = 0, entLen = 0;
    int cstCtrPos = 0, cstCtrLen = 0;
    int acctPos = 0, acctLen = 0;
    QString separator; // the first character of MASKCHAR; empty: none
    QString locs;      // what a build answers when the positions clash
    bool multiAcct = false;

    // The layout of the Sys row of `sys`.
    static AccountLayout Of(const TdmSys &sys);
};

QString BuildFullAccount(const AccountLayout &layout, const QString &entity, const QString &costCentre,
                         const QString &account);
QString EntityOfAccount(const AccountLayout &layout, const QString &code);
QString CostCentreOfAccount(const AccountLayout &layout, const QString &code);
QString AccountOfAccount(const AccountLayout &layout, const QString &code);
// With several entities, a code whose entity segment begins with "E" (the
// account pick's placeholder) rebuilt in `entity`; any other code unchanged.
QString SubstituteEntity(const AccountLayout &layout, const QString &code, const QString &entity);

// The same on the program's system data module.
QString BuildFullAccount(const QString &entity, const QString &costCentre, const QString &account);
void AssignAcctNo(QString &target, const QString &entity, const QString &costCentre, const QString &account);
QString EntityOfAccount(const QString &code);
QString CostCentreOfAccount(const QString &code);
QString AccountOfAccount(const QString &code);
QString SubstituteEntity(const QString &code, const QString &entity);

// The control accounts of the Sys row, numbered 0 to 14 in the order they
// are checked, each with the message that labels it. The posting library's
// control-account check reads the same table.
struct ControlAccountField {
    const char *field;
    int label;
};
inline constexpr std::array<ControlAccountField, 15> kControlAccountFields{{
    {"CSHACCT", 251},    {"PtyCshAcct", 515}, {"REACCT", 438},     {"INVSRKACCT", 327},     {"SUSPACCT", 245},
    {"FEDTXACCTI", 489}, {"FEDTXACCT", 256},  {"WHOLDTAXGL", 257}, {"ARACCT", 252},         {"LATEACCT", 439},
    {"ARDISCACCT", 275}, {"ARHOLDACCT", 458}, {"APACCT", 228},     {"APDiscountAcct", 536}, {"APHoldAcct", 513},
}};

} // namespace zarn
