/*
 * Builds plain-text letters about expiring quotes or specials and hands them to the user by way of
 * the clipboard. PlainTextLetters turns the rows into one string with a marker line between
 * letters; HandPlainTextLetters copies that string and opens a document editor to paste it into.
 * Rows of one customer and salesperson must stand next to each other, because a letter ends at the
 * first row that differs.
 */
#include "LetterText.h"
#include "zarn/cm/PlainLetters.h"

#include "zarn/db/DataSet.h"
#include "zarn/orders/EditorDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QStringList>

namespace zarn::cm {

namespace {

using letters::s;

QString tabs(int n)
{
    return QString(n, QLatin1Char('\t'));
}

QString endDate(const QDate &d)
{
    return d.toString(s("dd/MM/yyyy"));
}

// The fixed English locale keeps the format the same on every machine: 1234.5 becomes $1,234.50.
QString total(db::Money m)
{
    return s("$") + QLocale(QLocale::English).toString(m.toDouble(), 'f', 2);
}

} // namespace

QString PlainTextLetters(TLetterKind kind, const QList<TLetterRow> &rows, const QDate &today)
{
    const bool specials = kind == TLetterKind::Specials;
    QStringList out;
    qsizetype i = 0;
    int letters = 0;
    // The inner loop below moves i past the rows of one letter, and head matches itself, so every
    // round advances. Rows for customers A, A, B with one salesperson give two letters.
    while (i < rows.size()) {
        const TLetterRow &head = rows[i];
        // Tested before counting up, so the first letter gets no marker line above it.
        if (letters++ > 0)
            out << QString() << s("----------- Insert Page Break Here ------------") << QString();
        out << QLocale(QLocale::English).toString(today, s("dddd, d MMMM yyyy")) << QString();
        out << head.Addr1 << head.Addr2 << head.Addr3 << head.Phone << QString();
        out << s("Dear ") + head.Cust << QString();
        if (specials) {
            out << s("We are just letting you know that the Items listed below for these Quotes were on special when we "
                     "quoted you for them and that those specials are about to expire.");
            out << QString() << s("QUOTE") + tabs(2) + s("ITEM") + tabs(5) + s("ENDS") << QString();
        } else {
            out << s("We are just letting you know that the following Quotes that you request from us will expire on the "
                     "date shown.");
            out << QString()
                << s("QUOTE") + tabs(2) + s("FOR") + tabs(2) + s("QUOTED ON") + tabs(2) + s("ENDS ON") << QString();
        }
        // A letter is the run of rows of one customer and salesperson.
        for (; i < rows.size() && rows[i].ID == head.ID && rows[i].SalesPerson == head.SalesPerson; ++i) {
            const TLetterRow &r = rows[i];
            if (specials)
                out << r.Number + tabs(3) + r.Item + tabs(4) + endDate(r.EndDate);
            else
                out << r.Number + tabs(2) + total(r.Total) + tabs(2) + r.SaleDate.toString(db::shortDateFormat())
                           + tabs(2) + endDate(r.EndDate);
        }
        out << QString();
        out << (specials ? s("If you would like to take advantage of these specials please get in contact with me before "
                             "the dates shown.")
                         : s("If you would like to follow up with these quotes please get in contact with me before the "
                             "dates shown."));
        for (int b = 0; b < 6; ++b)
            out << QString();
        out << head.SalesPerson;
    }
    return out.join(QLatin1Char('\n'));
}

void HandPlainTextLetters(const QString &text)
{
    QApplication::clipboard()->setText(text);
    orders::ShowDocumentCreate(117, s("Clear this and press Ctrl + V"));
}

} // namespace zarn::cm
