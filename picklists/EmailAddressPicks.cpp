// The report e-mail dialog's Pick button is answered by this library from
// the moment it is loaded, so that every program that links the picks
// offers the Customer/Vendor/Prospect question.

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoRepEmail.h"
#include "zarn/base/TblSys.h"
#include "zarn/picklists/CustomerVendorPicks.h"

namespace zarn::picklists {

namespace {

// The dialog's own connection (report library), else the program's.
db::ConnectionPtr pickConnection(const base::EmailPickRequest &r)
{
    if (r.connection)
        return db::ConnectionPtr(db::ConnectionPtr(), r.connection); // not owned
    const TdmSys *dm = dmSys();
    return dm ? dm->MainCon() : db::ConnectionPtr();
}

QString pickEmailAddress(const base::EmailPickRequest &r)
{
    const db::ConnectionPtr con = pickConnection(r);
    if (!con)
        return {};
    QString email;
    switch (r.source) {
    case base::PickSource::Customer: CallPickCustomerEmailAddress(con, email); break;
    case base::PickSource::Prospect: CallPickProspectEmailAddress(con, email); break;
    case base::PickSource::Vendor:
        if (r.reportLibrary) {
            CallVendorEmailsPick(con, email);
        } else {
            const base::VendorEmailRecordPickDef &def = base::VendorEmailRecordPick();
            QVariant picked;
            if (PickRecordRes(con, def.sql, def.caption, def.resultField, picked, def.defaultChoice, def.columnTitles,
                              def.findFields, def.findCaptions))
                email = picked.toString();
        }
        break;
    }
    return email;
}

const bool g_registered = [] {
    base::setEmailAddressPicker(pickEmailAddress);
    return true;
}();

} // namespace

} // namespace zarn::picklists
