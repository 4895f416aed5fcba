#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace zarn::db {

// An error raised by the database or by this layer. `sql` names the
// statement that failed, when there was one.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, const QString &sql = {}, int code = 0)
        : std::runtime_error(message.toStdString()), message_(message), sql_(sql), code_(code) {}
    const QString &message() const { return message_; }
    const QString &sql() const { return sql_; }
    // The server's own error code: SQLite's result code, or PostgreSQL's
    // SQLSTATE packed six bits a character as the server itself packs it;
    // 0 for errors the layer raises itself.
    int code() const { return code_; }

private:
    QString message_;
    QString sql_;
    int code_ = 0;
};

// A typed value a field cannot hold, or an amount computed beyond what an
// amount holds. `number` is the suite's message for it, which the suite's
// prompt shows with `args`: 16121 (not a number: the text, what is typed),
// 6048 (lowest, highest, what is typed), 16041 (the text, what is typed, the
// smallest kept), 16120 (a result too large). message() is its English text.
class ValueError : public DbError {
public:
    ValueError(int number, const QStringList &args, const QString &text)
        : DbError(text), number_(number), args_(args) {}
    int number() const { return number_; }
    const QStringList &args() const { return args_; }

private:
    int number_;
    QStringList args_;
};

// The dataset path does not name a usable database.
class DatasetOpenError : public DbError {
public:
    using DbError::DbError;
};

// Another program kept the dataset locked for writing longer than this
// program waits (or the wait was cancelled); nothing was changed.
class DatasetBusyError : public DbError {
public:
    using DbError::DbError;
};

// Old-dialect SQL that the translator cannot carry over.
class SqlTranslateError : public DbError {
public:
    using DbError::DbError;
};

// Another session holds the record.
class RecordLockedError : public DbError {
public:
    RecordLockedError(const QString &table, qint64 recNo)
        : DbError(QStringLiteral("Record %1 of %2 is locked by another user.").arg(recNo).arg(table)),
          table_(table), recNo_(recNo) {}
    const QString &table() const { return table_; }
    qint64 recNo() const { return recNo_; }

private:
    QString table_;
    qint64 recNo_;
};

// Raised from a dataset event to stop the action without a message.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "aborted"; }
};

} // namespace zarn::db
