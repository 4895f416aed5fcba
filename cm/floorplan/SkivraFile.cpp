#include "zarn/cm/SkivraFile.h"

#include "zarn/cm/FloorPlanTexts.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/DocumentGuards.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QXmlStreamReader>

#include <exception>
#include <functional>
#include <QSet>
#include <map>

namespace zarn::cm {

namespace {

// Reads to the end of the element the reader stands on, `depth` levels below
// the document (the root is 1), gathering into `text` (when given) the text
// inside it, its children's included. Read in a loop, not by recursion, so
// that no nesting can exhaust the stack; nesting deeper than the cap refuses
// the file. A fault of the document stops the read and is left to the
// caller's error test.
void readInside(QXmlStreamReader &xml, int depth, QString *text)
{
    for (int inside = 1; inside > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth + inside > kSkivraMaxDepth)
                throw EZarnException(kFpTooDeep, {}, {kSkivraMaxDepth});
            ++inside;
            break;
        case QXmlStreamReader::EndElement:
            --inside;
            break;
        case QXmlStreamReader::Characters:
            if (text)
                *text += xml.text();
            break;
        default:
            break;
        }
    }
}

QString elementText(QXmlStreamReader &xml, int depth)
{
    QString text;
    readInside(xml, depth, &text);
    return text;
}

// The element the reader stands on is passed over, under the same cap.
void skipElement(QXmlStreamReader &xml, int depth) { readInside(xml, depth, nullptr); }

// A real of the file, kept to four decimals; empty reads as 0.
db::Money realValue(const QString &text, const QString &field)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw EZarnException(kFpNotNumber, {}, {t, field});
    return db::Money::fromDouble(v);
}

int intValue(const QString &text, const QString &field)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        throw EZarnException(kFpNotNumber, {}, {t, field});
    return v;
}

// Reads the children of the current element; the first of each name is
// handed to `take`, later ones of that name are passed over.
void readFirstChildren(QXmlStreamReader &xml, int depth, const std::function<void(const QString &, const QString &)> &take)
{
    QSet<QString> seen;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        const QString value = elementText(xml, depth + 1);
        if (!seen.contains(name)) {
            seen.insert(name);
            take(name, value);
        }
    }
}

// The customer stands at level 2, the root's child.
void readCustomer(QXmlStreamReader &xml, SkivraCustomer &c)
{
    const std::map<QString, QString SkivraCustomer::*> texts{
        {QStringLiteral("CompanyName"), &SkivraCustomer::CompanyName},
        {QStringLiteral("StoreName"), &SkivraCustomer::StoreName},
        {QStringLiteral("StoreNumber"), &SkivraCustomer::StoreNumber},
        {QStringLiteral("AccountNumber"), &SkivraCustomer::AccountNumber},
        {QStringLiteral("ContactFirstName"), &SkivraCustomer::ContactFirstName},
        {QStringLiteral("ContactLastName"), &SkivraCustomer::ContactLastName},
        {QStringLiteral("ContactTitle"), &SkivraCustomer::ContactTitle},
        {QStringLiteral("Address"), &SkivraCustomer::Address},
        {QStringLiteral("Address2"), &SkivraCustomer::Address2},
        {QStringLiteral("City"), &SkivraCustomer::City},
        {QStringLiteral("State"), &SkivraCustomer::State},
        {QStringLiteral("Country"), &SkivraCustomer::Country},
        {QStringLiteral("HomePhone"), &SkivraCustomer::HomePhone},
        {QStringLiteral("CellPhone"), &SkivraCustomer::CellPhone},
        {QStringLiteral("BusPhone"), &SkivraCustomer::BusPhone},
        {QStringLiteral("FaxNumber"), &SkivraCustomer::FaxNumber},
        {QStringLiteral("Email"), &SkivraCustomer::Email},
        {QStringLiteral("MemoNotes"), &SkivraCustomer::MemoNotes},
    };
    readFirstChildren(xml, 2, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("Zipcode"))
            c.Zipcode = intValue(value, name);
        else if (auto it = texts.find(name); it != texts.end())
            c.*(it->second) = value;
    });
}

// An item's quantity passes the one rule of a line's quantity (in the file's
// C notation): one no order line takes, beyond the largest or other than 0
// yet below a line's smallest, refuses the file, naming the item. The value
// is kept to four decimals; the quote line rounds it.
void checkQuantity(const QString &text, int index, const SkivraItem &item)
{
    if (text.trimmed().isEmpty())
        return;
    try {
        (void)orders::TypedLineQuantity(text.trimmed(), orders::kLineQtyDecimals, 1, QLocale::c());
    } catch (const EZarnException &e) {
        RefuseItemQuantity(index, item.ItemNumber, item.ItemName, e.message());
    }
}

// Item `index` (1-based) of the estimate.
void readItem(QXmlStreamReader &xml, int index, SkivraItem &item)
{
    const std::map<QString, QString SkivraItem::*> texts{
        {QStringLiteral("ItemCategory"), &SkivraItem::ItemCategory},
        {QStringLiteral("ItemName"), &SkivraItem::ItemName},
        {QStringLiteral("ItemNumber"), &SkivraItem::ItemNumber},
        {QStringLiteral("ColorName"), &SkivraItem::ColorName},
        {QStringLiteral("ColorNumber"), &SkivraItem::ColorNumber},
        {QStringLiteral("ItemType"), &SkivraItem::ItemType},
        {QStringLiteral("SKU"), &SkivraItem::SKU},
        {QStringLiteral("UOM"), &SkivraItem::UOM},
    };
    const std::map<QString, db::Money SkivraItem::*> reals{
        {QStringLiteral("Quantity"), &SkivraItem::Quantity},
        {QStringLiteral("UnitCost"), &SkivraItem::UnitCost},
        {QStringLiteral("UnitPrice"), &SkivraItem::UnitPrice},
    };
    QString quantity;
    // An item stands at level 3, inside the estimate.
    readFirstChildren(xml, 3, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("Quantity"))
            quantity = value;
        if (auto it = texts.find(name); it != texts.end())
            item.*(it->second) = value;
        else if (auto r = reals.find(name); r != reals.end())
            item.*(r->second) = realValue(value, name);
    });
    checkQuantity(quantity, index, item);
}

void readEstimate(QXmlStreamReader &xml, QList<SkivraItem> &items)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Item")) {
            skipElement(xml, 3);
            continue;
        }
        if (items.size() >= kSkivraMaxItems)
            throw EZarnException(kFpTooManyItems, {}, {kSkivraMaxItems});
        SkivraItem item;
        readItem(xml, int(items.size()) + 1, item);
        items.append(item);
    }
}

} // namespace

void RefuseItemQuantity(int index, const QString &itemNumber, const QString &itemName, const QString &why)
{
    const QString name = itemNumber.trimmed().isEmpty() ? itemName : itemNumber;
    throw EZarnException(kFpBadQuantity, {}, {index, name.trimmed(), why});
}

SkivraFile LoadSkivraFile(const QString &fileName)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile())
        throw EZarnException(kFpFileNotFound);
    if (file.size() > kSkivraMaxFileBytes)
        throw EZarnException(kFpFileTooLarge, {}, {kSkivraMaxFileBytes});
    if (!file.open(QIODevice::ReadOnly))
        throw EZarnException(kFpUnableToOpen);
    // Read no more than the cap, whatever the file grows to meanwhile.
    const QByteArray bytes = file.read(kSkivraMaxFileBytes + 1);
    if (bytes.size() > kSkivraMaxFileBytes)
        throw EZarnException(kFpFileTooLarge, {}, {kSkivraMaxFileBytes});

    QXmlStreamReader xml(bytes);
    xml.setNamespaceProcessing(false);
    // Nothing declared is ever expanded: a declaration is refused below, and
    // the limit stops any expansion that got that far.
    xml.setEntityExpansionLimit(0);
    SkivraFile result;
    bool rootSeen = false;
    bool customerSeen = false;
    bool estimateSeen = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            throw EZarnException(kFpDocumentType);
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() != QLatin1String("Skivra_STANDARD"))
            throw EZarnException(kFpWrongRoot, {}, {xml.name().toString()});
        rootSeen = true;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("Customer") && !customerSeen) {
                customerSeen = true;
                readCustomer(xml, result.Customer);
            } else if (xml.name() == QLatin1String("Estimate_Data") && !estimateSeen) {
                estimateSeen = true;
                readEstimate(xml, result.Items);
            } else {
                skipElement(xml, 2);
            }
        }
        break;
    }
    if (xml.hasError() || !rootSeen)
        throw EZarnException(kFpNotWellFormed, {}, {xml.errorString(), qint64(xml.lineNumber())});
    // What follows the root must be well formed too, and hold no declaration.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            throw EZarnException(kFpDocumentType);
    }
    if (xml.hasError())
        throw EZarnException(kFpNotWellFormed, {}, {xml.errorString(), qint64(xml.lineNumber())});
    return result;
}

void CheckSkivraFileName(const QString &fileName)
{
    const QString name = fileName.trimmed();
    if (name.isEmpty())
        return;
    if (!QFileInfo(name).isFile())
        throw EZarnException(kFpFileNotFound);
    if (QStringLiteral(".") + QFileInfo(name).suffix().toUpper() != QLatin1String(".XML"))
        throw EZarnException(kFpNotSkivraXml);
}

void ValidateSkivraFile(const QString &fileName)
{
    CheckSkivraFileName(fileName);
    try {
        (void)LoadSkivraFile(fileName.trimmed());
    } catch (const std::exception &) {
        throw EZarnException(kFpUnableToOpen, {}, {}, std::current_exception());
    }
}

} // namespace zarn::cm
