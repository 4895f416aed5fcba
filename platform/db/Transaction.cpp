/*
 * The outermost object begins and ends the transaction; one built inside it joins, and its
 * rollback only marks the connection so that the owner's commit fails.
 */
#include "zarn/db/Transaction.h"

namespace zarn::db {

Transaction::Transaction(Connection &con) : con_(con), owns_(!con.inTransaction())
{
    if (owns_)
        con_.begin();
}

Transaction::~Transaction()
{
    if (done_)
        return;
    try {
        rollback();
    } catch (...) {
        // A destructor must not throw; the server drops the transaction with
        // the connection anyway.
    }
}

void Transaction::commit()
{
    if (done_)
        throw DbError(QStringLiteral("This unit of work is already finished."));
    // Set first, so if the calls below throw, the destructor does not roll back again.
    done_ = true;
    if (!owns_)
        return;
    if (con_.txFailed_) {
        con_.rollback();
        throw TransactionFailedError(QStringLiteral("A part of this unit of work failed; nothing of it was saved."));
    }
    con_.commit();
}

void Transaction::rollback()
{
    if (done_)
        return;
    done_ = true;
    // A joined unit undoes nothing here; the owner's later commit() rolls everything back and
    // throws.
    if (owns_)
        con_.rollback();
    else if (con_.inTransaction())
        con_.txFailed_ = true;
}

} // namespace zarn::db
