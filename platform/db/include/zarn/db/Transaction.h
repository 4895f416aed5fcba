#pragma once
// One unit of work on one connection. A guard made while the connection has
// no transaction owns a new one; made inside an open transaction it joins it.
// commit() commits only in the owner (a joined guard just says its part
// succeeded). A guard that goes away without commit() rolls back when it owns
// the transaction; a joined one marks the whole unit failed, so that the
// owner's commit() rolls back and raises instead of keeping half the work.
//
// The connection must outlive the guard. No code above platform/db begins,
// commits or rolls back a transaction except through this class.

#include "zarn/db/Connection.h"

namespace zarn::db {

// The owner was asked to commit a unit of work that an inner part gave up.
class TransactionFailedError : public DbError {
public:
    using DbError::DbError;
};

class Transaction {
public:
    explicit Transaction(Connection &con);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Owner: commits (raises TransactionFailedError, after rolling back, when
    // an inner part failed). Joined: marks this part done.
    void commit();
    // Owner: rolls back now. Joined: marks the whole unit failed; the owner
    // rolls it back.
    void rollback();

    bool owns() const { return owns_; }
    Connection &connection() const { return con_; }

private:
    Connection &con_;
    bool owns_ = false;
    bool done_ = false;
};

} // namespace zarn::db
