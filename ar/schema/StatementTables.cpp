// Customer statements as the last aging preparation stored them: one Stmt
// row per customer statement and its lines in STMTDET.

#include "zarn/db/Schema.h"

namespace zarn::ar {

using namespace zarn::db;
using enum FieldType;

static void declareStatementTables(SchemaRegistry &r)
{
    r.add({"Stmt",
           {
               {"StmtNo", Integer},   {"Company", String, 35}, {"ID", String, 6},       {"Addr1", String, 35},
               {"Addr2", String, 35}, {"City", String, 30},    {"State", String, 5},    {"Zip", String, 30},
               {"Contact", String, 30}, {"Terms", String, 35}, {"YTDSls", Money},       {"LastSaleDt", Date},
               {"LstSaleAmt", Money}, {"LastPmt", Money},      {"StmtOBal", Money},     {"Balance", Money},
               {"Current", Money},    {"Over30", Money},       {"Over60", Money},       {"Over90", Money},
               {"Credit", Money},     {"BForward", Money},
           },
           {{"FK_ID", {"ID"}}}});

    r.add({"STMTDET",
           {{"STMTNO", Integer},
            {"REFERENCE", String, 8},
            {"DATE", Date},
            {"DESC", String, 40},
            {"DEBIT", Money},
            {"CREDIT", Money}},
           {{"FK_STMTNO", {"STMTNO"}}}});
}

ZARN_REGISTER_TABLES(declareStatementTables)

} // namespace zarn::ar
