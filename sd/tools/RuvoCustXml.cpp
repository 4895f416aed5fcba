/*
 * Builds a customer list in memory and writes it as one XML document, with customers in list order
 * and each one's children in the order they were first set. Saving builds the full text before it
 * touches the target file.
 */
#include "zarn/sd/RuvoCustXml.h"

#include <QSaveFile>
#include <QXmlStreamWriter>
#include <stdexcept>

namespace zarn::sd {

// A missing tag and a tag with an empty value both give an empty string.
QString TXMLCustomerType::child(const QString &tag) const
{
    for (const auto &[name, value] : children_)
        if (name == tag)
            return value;
    return {};
}

void TXMLCustomerType::setChild(const QString &tag, const QString &value)
{
    for (auto &entry : children_)
        if (entry.first == tag) {
            entry.second = value;
            return;
        }
    children_.append({tag, value});
}

// The customer lives on the heap, so the reference stays valid when later additions move the
// pointers.
TXMLCustomerType &TXMLCustomerdatabaseType::Add()
{
    items_.push_back(std::make_unique<TXMLCustomerType>());
    return *items_.back();
}

TXMLCustomerType &TXMLCustomerdatabaseType::Insert(int index)
{
    // With three customers, 7 becomes 3 and appends, while -2 becomes 0.
    index = qBound(0, index, Count());
    return **items_.insert(items_.begin() + index, std::make_unique<TXMLCustomerType>());
}

QByteArray TXMLCustomerdatabaseType::XML() const
{
    // The declaration names the version only: the file's readers take UTF-8
    // as the default.
    QByteArray body;
    QXmlStreamWriter w(&body);
    w.setAutoFormatting(false);
    w.writeStartElement(QStringLiteral("customerdatabase"));
    for (const auto &c : items_) {
        w.writeStartElement(QStringLiteral("customer"));
        w.writeAttribute(QStringLiteral("id"), c->GetId());
        // The writer escapes the values, but tag names go out as given and must be valid XML
        // names.
        for (const auto &[name, value] : c->children())
            w.writeTextElement(name, value);
        w.writeEndElement();
    }
    w.writeEndElement();
    return QByteArrayLiteral("<?xml version=\"1.0\"?>") + body;
}

void TXMLCustomerdatabaseType::SaveToFile(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    const QByteArray bytes = XML();
    // A short write skips the commit, and without a commit QSaveFile leaves an existing file as it
    // was.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
}

std::unique_ptr<TXMLCustomerdatabaseType> NewRuvoCustomerDatabase()
{
    return std::make_unique<TXMLCustomerdatabaseType>();
}

} // namespace zarn::sd
