// Customer statements as the last aging preparation stored them: one Stmt
// row per customer statement and its lines in STMTDET.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ar {

using namespace zarn::db;
using enum FieldType;

// The two tables share only the statement number, spelled StmtNo in one and STMTNO in the other.
static void declareStatementTables(SchemaRegistry &r)
{
    // Name and address are columns of the statement itself. LastPmt is Money here, while ARAGING's
    // column of that name is a Date, so one cannot be copied into the other.
    r.add({u"Stmt"_s,
           {
               {u"StmtNo"_s, Integer},   {u"Company"_s, String, 35}, {u"ID"_s, String, 6},       {u"Addr1"_s, String, 35},
               {u"Addr2"_s, String, 35}, {u"City"_s, String, 30},    {u"State"_s, String, 5},    {u"Zip"_s, String, 30},
               {u"Contact"_s, String, 30}, {u"Terms"_s, String, 35}, {u"YTDSls"_s, Money},       {u"LastSaleDt"_s, Date},
               {u"LstSaleAmt"_s, Money}, {u"LastPmt"_s, Money},      {u"StmtOBal"_s, Money},     {u"Balance"_s, Money},
               {u"Current"_s, Money},    {u"Over30"_s, Money},       {u"Over60"_s, Money},       {u"Over90"_s, Money},
               {u"Credit"_s, Money},     {u"BForward"_s, Money},
           },
           {{u"FK_ID"_s, {u"ID"_s}}}});

    // REFERENCE is eight wide, two more than the six of the batch tables' REFERENCE columns.
    r.add({u"STMTDET"_s,
           {{u"STMTNO"_s, Integer},
            {u"REFERENCE"_s, String, 8},
            {u"DATE"_s, Date},
            {u"DESC"_s, String, 40},
            {u"DEBIT"_s, Money},
            {u"CREDIT"_s, Money}},
           {{u"FK_STMTNO"_s, {u"STMTNO"_s}}}});
}

// The function is static and named nowhere else, so without this line neither table would be
// registered.
ZARN_REGISTER_TABLES(declareStatementTables)

} // namespace zarn::ar
