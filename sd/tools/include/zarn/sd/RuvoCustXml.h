#pragma once
// The Ruvo customer file: a "customerdatabase" root holding "customer"
// elements, each with an "id" attribute and text-only child elements in the
// order they were first set. Written as XML 1.0 without an encoding (UTF-8),
// not indented.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <vector>

namespace zarn::sd {

class TXMLCustomerType {
public:
#define ZARN_RUVO_FIELD(Name, tag)                                                                                     \
    QString Get##Name() const { return child(QStringLiteral(tag)); }                                                  \
    void Set##Name(const QString &value) { setChild(QStringLiteral(tag), value); }
    ZARN_RUVO_FIELD(Firstname, "firstname")
    ZARN_RUVO_FIELD(Lastname, "lastname")
    ZARN_RUVO_FIELD(Companyname, "companyname")
    ZARN_RUVO_FIELD(Title, "title")
    ZARN_RUVO_FIELD(Email, "email")
    ZARN_RUVO_FIELD(Cellphone, "cellphone")
    ZARN_RUVO_FIELD(Street, "street")
    ZARN_RUVO_FIELD(Street2, "street2")
    ZARN_RUVO_FIELD(City, "city")
    ZARN_RUVO_FIELD(State, "state")
    ZARN_RUVO_FIELD(Zip, "zip")
    ZARN_RUVO_FIELD(Country, "country")
    ZARN_RUVO_FIELD(Homephone, "homephone")
    ZARN_RUVO_FIELD(Workphone, "workphone")
    ZARN_RUVO_FIELD(Fax, "fax")
    ZARN_RUVO_FIELD(Persontype, "persontype")
#undef ZARN_RUVO_FIELD
    QString GetId() const { return id_; }
    void SetId(const QString &value) { id_ = value; }

    // The child elements in their order of writing.
    const QList<QPair<QString, QString>> &children() const { return children_; }

private:
    QString child(const QString &tag) const;
    // A child is appended when first set and keeps its place after.
    void setChild(const QString &tag, const QString &value);
    QString id_;
    QList<QPair<QString, QString>> children_;
};

class TXMLCustomerdatabaseType {
public:
    int Count() const { return int(items_.size()); }
    TXMLCustomerType &Customer(int index) const { return *items_.at(size_t(index)); }
    TXMLCustomerType &Add();
    TXMLCustomerType &Insert(int index);

    // The whole document.
    QByteArray XML() const;
    // Writes the whole document to a temporary file beside `path` and renames
    // it over `path`: a failure leaves an older file as it was. Raises
    // std::runtime_error with the file error.
    void SaveToFile(const QString &path) const;

private:
    std::vector<std::unique_ptr<TXMLCustomerType>> items_;
};

std::unique_ptr<TXMLCustomerdatabaseType> NewRuvoCustomerDatabase();

} // namespace zarn::sd
