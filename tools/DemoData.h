#pragma once
// A small demonstration shop for the dataset command: a floor-covering and
// window-furnishing retailer in Auckland with its entity, cost centres, tax
// codes, stock locations, ledger accounts, sales people, suppliers,
// installer, customers and items.

#include "zarn/db/Connection.h"

#include <QDate>
#include <QVariantMap>

namespace zarn::tools {

// Adds the shop's rows in one transaction on `con`, dated around `today`
// (the day the dataset is made for, which need not be the clock's), with the
// periods of the year before today's. Every table must exist and hold none
// of the shop's keys yet: a clash, or any other failure, adds nothing and
// passes the error on. The system row, today's year's periods and the users
// are not touched.
void fillDemoData(db::Connection &con, const QDate &today);

// Adds to the suburb, area and state lists every suburb (CITY), area (ZIP)
// and state a demo customer or prospect is stored with and the list lacks,
// so that each of them can be saved unchanged in the customer editor. One
// unit of work; run after every demo row that adds customers.
void coverDemoAddresses(db::Connection &con);

// `days` before `today`, or the first of today's month when that is later:
// the date of a row the reports of this month show whatever day the demo is
// made on.
QDate daysAgoThisMonth(const QDate &today, int days);

// The values of the system row (`Sys` column -> value) that the shop's rows
// rely on: the account-number layout its accounts are written in, its
// control accounts and the next customer and vendor numbers after its own.
QVariantMap demoSysSettings();

// A folder of the user who makes the demo, in the user's data folder (where
// ./run keeps the demo dataset): <data>/Halvorn/Zarn/<name>, made readable
// only by that user. The demo's PDFs, e-mailed documents and workbook go
// there rather than into a temporary folder every local user shares.
QString demoUserFolder(const QString &name);

} // namespace zarn::tools
