#pragma once
// Picks of order documents (one, several, a member quote of a quote group)
// and of a job listed with the documents that carry it.

#include "zarn/common/DocTypes.h"
#include "zarn/common/TypeSet.h"
#include "zarn/picklists/DocPickMultiBase.h"

#include <QStringList>

namespace zarn::picklists {

// Flags of a document header: wastage posted (StockReturned), internal,
// stock transfer, posted. The picks take the flags that must be set and
// those that must not; a flag in both sets lists nothing.
enum class TOEDocOption { ooWastagePosted, ooInternal, ooStockTrans, ooPosted };
using TOEDocOptions = TypeSet<TOEDocOption, 4>;

// One document of a set of types, optionally of one customer (then without
// the customer columns).
class TfrmPickOEDoc : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickOEDoc(db::ConnectionPtr conn, const QString &custID, TDocTypes docTypes, TOEDocOptions mustOpts,
                  TOEDocOptions notOpts);
    QString GetDocumentNo() const;
    TDocType GetDocumentType() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

    // Captions, columns and labels of every document list, with the choices given.
    void ApplyDocumentDesign(const QList<PickChoice> &choices, int start);

    QString custID_;

private:
    TDocTypes docTypes_;
    TOEDocOptions must_;
    TOEDocOptions not_;
};

// One member quote (type M) of a customer's quote group.
class TfrmPickOEMemberOfGroup : public TfrmPickOEDoc {
    Q_OBJECT
public:
    TfrmPickOEMemberOfGroup(db::ConnectionPtr conn, const QString &customer, const QString &parent);

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    QString parent_;
};

// Several documents of one type, ticked.
class TfrmPickMultiOEDocs : public TDocPickMultiBase {
    Q_OBJECT
public:
    TfrmPickMultiOEDocs(db::ConnectionPtr conn, const QString &custID, TDocType docType, TOEDocOptions mustOpts,
                        TOEDocOptions notOpts);
    // Into an empty list: the number of every ticked row, in the list's
    // order. A list that holds entries already is left as it is.
    void DocNumbers(QStringList &list);

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    QString custID_;
    TDocType docType_;
    TOEDocOptions must_;
    TOEDocOptions not_;
};

// A job, once for every document that carries it and once, without a
// document, when none does.
class TfrmPickOEJob : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickOEJob(db::ConnectionPtr conn);
    QString GetJobNo() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// Number is emptied first; DocType is set only when a document was picked.
bool CallPickOEDoc(const db::ConnectionPtr &conn, const QString &custID, TDocTypes docTypes, TOEDocOptions mustOpts,
                   TOEDocOptions notOpts, QString &number, TDocType &docType);
bool CallPickOEDoc(const db::ConnectionPtr &conn, TDocTypes docTypes, TOEDocOptions mustOpts, TOEDocOptions notOpts,
                   QString &number, TDocType &docType);
// On OK an empty list receives the ticked numbers; a null list, or one that
// holds entries already, is left alone.
bool CallPickMultiOEDocs(const db::ConnectionPtr &conn, const QString &custID, TDocType docType,
                         TOEDocOptions mustOpts, TOEDocOptions notOpts, QStringList *list);
bool CallPickMultiOEDocs(const db::ConnectionPtr &conn, TDocType docType, TOEDocOptions mustOpts,
                         TOEDocOptions notOpts, QStringList *list);
// Number is emptied first.
bool CallPickOEMemberOfGroup(const db::ConnectionPtr &conn, const QString &customer, const QString &parent,
                             QString &number);
// JobNo is emptied first.
bool CallPickOEJob(const db::ConnectionPtr &conn, QString &jobNo);

// The jobs of the customers' invoices and orders whose lines a vendor
// supplied (ParentVend), with customer and document; the list is shown even
// when it is empty.
class TfrmPickJobNo : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickJobNo(db::ConnectionPtr conn, const QString &vendor);
    QString GetJobNo() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    QString vendor_;
};
// JobNo is emptied first.
bool PickVendorJobNo(const db::ConnectionPtr &conn, const QString &vendor, QString &jobNo);

} // namespace zarn::picklists
