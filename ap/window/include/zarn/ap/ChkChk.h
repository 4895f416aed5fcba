#pragma once
// The cheque status the main menu enables its cheque commands by: six flags
// read from CHECKS and the batch headers of its prepared cheques.

namespace zarn::db {
class Connection;
}

namespace zarn::ap {

struct ChequeStatus {
    bool voided = false;          // a void cheque exists
    bool manual = false;          // a manual cheque (not void) exists
    bool prepared = false;        // a prepared cheque (not manual, not void) exists
    bool manualJournaled = false; // a manual cheque has been journaled
    bool preparedPrinted = false; // a prepared cheque's batch has been printed
    bool preparedJournal = false; // a prepared cheque's batch has its journal printed
};

// On the program's connection; all False when there is none.
ChequeStatus GetChequeStatus();
ChequeStatus GetChequeStatus(db::Connection &con);

} // namespace zarn::ap
