/*
 * Finds customers whose specials or quotes are about to end and writes them one Word document of
 * letters. The dialog takes an end date and a template; its OK step checks the date, runs the
 * query for its kind and hands the rows to the letter maker. Both kinds share one row type and one
 * path, and TLetterKind picks the differences. The row queries must sort by customer and then
 * salesperson, because the letter maker starts a new letter whenever either changes between
 * neighbouring rows.
 */
#include "WordFill.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace zarn::cm::letters {

namespace {

// A quote holds for 30 days; the letters go out in its fourth week.
constexpr int QuoteDays = 30, LetterWeekEnd = 23;

QString endText(const QDate &d)
{
    return d.toString(s("dd/MM/yyyy"));
}

// The English locale fixes the separators whatever the desktop's own settings are: 1234.5 becomes
// $1,234.50.
QString totalText(db::Money m)
{
    return s("$") + QLocale(QLocale::English).toString(m.toDouble(), 'f', 2);
}

// The found flag tells a customer that does not exist from one whose fields are merely blank.
struct TCustomer {
    bool found = false;
    QString Cust, Addr1, Addr2, Addr3, Phone;
};

// Takes the ID exactly as the order stores it, not trimmed, since it is compared with CUST.ID in
// the query. No matching row gives back the default value with found still false.
TCustomer customerOf(db::Connection &con, const QString &id, TLetterKind kind)
{
    const QVariantMap c = RowOf(con,
                                s("SELECT ID, COMPANY, FIRSTNAME, TITLE, BUSRES, ADDR1, ADDR2, CITY, PHONE FROM CUST "
                                  "WHERE ID = :ID"),
                                {{s("ID"), id}});
    TCustomer out;
    if (c.isEmpty())
        return out;
    out.found = true;
    const bool business = c.value(s("BUSRES")).toBool();
    // The two kinds address people differently. Specials use the name built with the title; quotes
    // join the two name fields and swap them for a person, so COMPANY "Smith" with FIRSTNAME "Ann"
    // gives "Ann Smith", or "Smith Ann" when BUSRES is set. The trim drops the joining space when
    // one part is empty.
    if (kind == TLetterKind::Specials)
        out.Cust = PersonName(Text(c, s("COMPANY")), Text(c, s("TITLE")), Text(c, s("FIRSTNAME")), business);
    else
        out.Cust = (business ? Text(c, s("COMPANY")) + s(" ") + Text(c, s("FIRSTNAME"))
                             : Text(c, s("FIRSTNAME")) + s(" ") + Text(c, s("COMPANY")))
                       .trimmed();
    out.Addr1 = Text(c, s("ADDR1"));
    out.Addr2 = Text(c, s("ADDR2"));
    out.Addr3 = Text(c, s("CITY"));
    out.Phone = Text(c, s("PHONE"));
    return out;
}

void setCustomer(TLetterRow &row, const TCustomer &c)
{
    row.Cust = c.Cust;
    row.Addr1 = c.Addr1;
    row.Addr2 = c.Addr2;
    row.Addr3 = c.Addr3;
    row.Phone = c.Phone;
}

} // namespace

// Pairs order lines sold on sale with the specials on the same item that end from today to the end
// date, both days included. A line gives one row for each special that fits, so it can appear more
// than once or not at all.
QList<TLetterRow> ExpiringSpecialsRows(db::Connection &con, const QDate &today, const QDate &end, bool useAlias)
{
    QList<TLetterRow> out;
    // The sort by ID and SalesMan is what lets MakeExpiringLetters find each letter's rows side by
    // side.
    db::Query lines(con.shared_from_this(),
                    s("SELECT O.ID, O.SalesMan, D.Number, D.Type, D.Item, D.[Desc], D.SaleDate "
                      "FROM OEDet D INNER JOIN OE O ON D.Number = O.Number AND D.Type = O.Type "
                      "WHERE D.OnSale = TRUE AND O.Type IN ('M', 'Q') ORDER BY O.ID, O.SalesMan, O.Number"));
    lines.open();
    // One query object serves all order lines; the loop closes it, sets the three parameters and
    // opens it again for each item.
    db::Query sales(con.shared_from_this(), s("SELECT STARTDT, ENDDT FROM SALE WHERE ENDDT >= :TODAY AND ENDDT <= :END "
                                              "AND ITEM = :ITEM ORDER BY ITEM"));
    for (lines.first(); !lines.eof(); lines.next()) {
        const QString item = lines[s("Item")].asString();
        const QDate saleDate = lines[s("SaleDate")].asDate();
        sales.close();
        sales.setParam(s("TODAY"), today);
        sales.setParam(s("END"), end);
        sales.setParam(s("ITEM"), item);
        sales.open();
        for (sales.first(); !sales.eof(); sales.next()) {
            // Both ends count: for a special from 1 to 31 March, a line sold on 1 or 31 March is
            // kept and one sold on 28 February is not. A line with no valid sale date is passed
            // over.
            const QDate start = sales[s("STARTDT")].asDate(), until = sales[s("ENDDT")].asDate();
            // The line was priced on this special only when sold within it.
            if (!saleDate.isValid() || !(start <= saleDate && saleDate <= until))
                continue;
            // Looked up only after the date test, so lines that drop out cost no extra query. It
            // also supplies the alias text, and a line whose item is no longer in ITEM gives no
            // row.
            const QVariantMap known =
                RowOf(con, s("SELECT ITEM, ALIASLDESC FROM ITEM WHERE ITEM = :ITEM"), {{s("ITEM"), item}});
            if (known.isEmpty())
                continue;
            TLetterRow row;
            row.ID = lines[s("ID")].asString().trimmed();
            row.Type = lines[s("Type")].asString().trimmed();
            row.Number = lines[s("Number")].asString().trimmed();
            row.Item = useAlias ? Text(known, s("ALIASLDESC")) : lines[s("Desc")].asString().trimmed();
            row.SaleDate = saleDate;
            row.EndDate = until;
            row.SalesPerson = lines[s("SalesMan")].asString().trimmed();
            // The raw ID goes to the lookup while the trimmed one is kept in the row. A customer
            // that is not found leaves the name and address empty here, but the row stays; the
            // quotes loop drops such a row.
            setCustomer(row, customerOf(con, lines[s("ID")].asString(), TLetterKind::Specials));
            out << row;
        }
    }
    return out;
}

// Works back from the end date to the days on which the quotes were made. With an end of 31
// January it takes those dated 1 to 8 January, which run out from 31 January to 7 February.
QList<TLetterRow> ExpiringQuotesRows(db::Connection &con, const QDate &end)
{
    QList<TLetterRow> out;
    // TYPE is trimmed in the query so that padded values still match. The sort order serves the
    // grouping into letters.
    db::Query q(con.shared_from_this(), s("SELECT ID, TYPE, NUMBER, [DATE], SALESMAN, SUBTOTAL, FEDTAX FROM OE "
                                          "WHERE TRIM(TYPE) IN ('M','Q') AND [DATE] >= :FROM AND [DATE] <= :TO "
                                          "ORDER BY ID, SALESMAN, NUMBER"));
    q.setParam(s("FROM"), end.addDays(-QuoteDays));
    q.setParam(s("TO"), end.addDays(-LetterWeekEnd));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        TLetterRow row;
        row.ID = q[s("ID")].asString().trimmed();
        const TCustomer c = customerOf(con, q[s("ID")].asString(), TLetterKind::Quotes);
        if (!c.found)
            continue;
        row.Type = q[s("TYPE")].asString().trimmed();
        row.Number = q[s("NUMBER")].asString().trimmed();
        row.SaleDate = q[s("DATE")].asDate();
        // The end date is not stored with the order but counted from its date: 8 January plus 30
        // days is 7 February.
        row.EndDate = row.SaleDate.addDays(QuoteDays);
        row.SalesPerson = q[s("SALESMAN")].asString().trimmed();
        row.Total = q[s("SUBTOTAL")].asMoney() + q[s("FEDTAX")].asMoney();
        setCustomer(row, c);
        out << row;
    }
    return out;
}

// Returns the path of the saved document, or an empty string when the letters were handed over as
// plain text instead. The rows must already be sorted by ID and SalesPerson; unsorted rows would
// split one customer's items over several letters.
QString MakeExpiringLetters(TLetterKind kind, const QList<TLetterRow> &rows, const TLetterTemplate &letter,
                            const QDate &end, const QDate &today)
{
    const bool specials = kind == TLetterKind::Specials;
    docx::WordApplication app;
    TWordHelper helper(app);
    docx::Document *doc = nullptr;
    try {
        doc = &helper.NewDocument(letter.MacroName);
    } catch (const docx::DocxError &e) {
        // A template our writer cannot read (a binary one of an older
        // installation) still gives the letters, as plain text to paste.
        if (e.kind() != docx::DocxError::Kind::Foreign && e.kind() != docx::DocxError::Kind::Damaged)
            throw;
        HandPlainTextLetters(PlainTextLetters(kind, rows, today));
        return {};
    }
    // The date is written with spaces because the slashes used inside the letters cannot stand in
    // a file name. Two runs for the same kind, folder and end date arrive at the same name.
    const QString file = QDir(letter.SavePath)
                             .filePath((specials ? s("Specials Ending on ") : s("Quotes Ending on "))
                                       + end.toString(s("dd MM yyyy")) + s(".docx"));
    // Holds an error from the loop so that saving and showing can run first; it is thrown again at
    // the end, and the caller then gets no path.
    std::exception_ptr failure;
    try {
        int letters = 0;
        // The loop has no step of its own: each pass handles rows i to last as one letter and then
        // jumps to last + 1. Rows for A/Jo, A/Jo, A/Kim make two letters, from rows 0 to 1 and row
        // 2.
        for (qsizetype i = 0; i < rows.size();) {
            const TLetterRow &head = rows[i];
            qsizetype last = i;
            while (last + 1 < rows.size() && rows[last + 1].ID == head.ID && rows[last + 1].SalesPerson == head.SalesPerson)
                ++last;
            // Every further letter is a section of its own, numbered from 1,
            // holding the template again with its bookmarks.
            if (letters++ > 0) {
                // The first letter uses the template text that NewDocument already loaded, so only
                // the later ones add a section and insert the file.
                doc->AddSection();
                doc->InsertFile(letter.MacroName);
            }
            FillBookmark(*doc, s("HEADER_BILLTO_1"), head.Addr1, true);
            FillBookmark(*doc, s("HEADER_BILLTO_2"), head.Addr2, true);
            FillBookmark(*doc, s("HEADER_BILLTO_3"), head.Addr3, true);
            FillBookmark(*doc, s("HEADER_BILLTO_4"), head.Phone, true);
            FillBookmark(*doc, s("HEADER_NAME"), head.Cust, true);
            // When the ITEMS bookmark cannot be selected, both the item table and the SalesPerson
            // field are left out, as the latter is filled inside this block.
            if (helper.SelectBookmark(*doc, s("ITEMS"))) {
                for (qsizetype r = i; r <= last; ++r) {
                    const TLetterRow &row = rows[r];
                    // The number of cells has to match the columns of the template's table, three
                    // for specials and four for quotes, because the typing simply moves on from
                    // cell to cell.
                    const QStringList cells =
                        specials ? QStringList{row.Number, row.Item, endText(row.EndDate)}
                                 : QStringList{row.Number, totalText(row.Total),
                                               row.SaleDate.toString(db::shortDateFormat()), endText(row.EndDate)};
                    for (qsizetype c = 0; c < cells.size(); ++c) {
                        doc->selection().TypeText(cells[c]);
                        if (c + 1 < cells.size())
                            helper.NextCell();
                    }
                    // Moves on to the next row only when one follows, so the cursor stays in the
                    // last cell typed. Two specials of three cells take five moves in all.
                    if (r < last)
                        helper.NextCell();
                }
                // Removed once filled, before the next section brings in the template with a
                // bookmark of the same name.
                helper.DeleteBookmark(*doc, s("ITEMS"));
                FillBookmark(*doc, s("SalesPerson"), head.SalesPerson, true);
            }
            i = last + 1;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // What was made is saved and shown, also after a failure.
    helper.SaveDocumentAs(*doc, file, 12);
    app.SetVisible(true);
    if (failure)
        std::rethrow_exception(failure);
    return file;
}

// One class serves both dialogs. lblBetween is made for quotes only, so other code has to test it
// before use.
TfrmExpiringToWord::TfrmExpiringToWord(TLetterKind kind, db::ConnectionPtr con, QWidget *parent)
    : QDialog(parent), kind_(kind), con_(std::move(con))
{
    const bool specials = kind == TLetterKind::Specials;
    setObjectName(specials ? s("frmExpiringtoWord") : s("frmExQuotestoWord"));
    setWindowTitle(specials ? s("Expiring Sales / Specials") : s("Expiring Quotes"));
    templates_ = LetterTemplates(*con_);
    auto *dateBox = new QGroupBox(s("End Date"), this);
    auto *dateLay = new QHBoxLayout(dateBox);
    edEnddt = new QLineEdit(QDate::currentDate().addDays(7).toString(db::shortDateFormat()), dateBox);
    edEnddt->setObjectName(s("edEnddt"));
    edEnddt->installEventFilter(this);
    bbnPick = new QPushButton(LoadZarnResString(2002), dateBox);
    bbnPick->setObjectName(s("bbnPick"));
    bbnPick->setEnabled(false);
    // The button must not take the focus: leaving the date field disables it, and a click would
    // then be lost before it arrived.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    dateLay->addWidget(edEnddt, 1);
    dateLay->addWidget(bbnPick);
    if (!specials) {
        lblBetween = new QLabel(dateBox);
        lblBetween->setObjectName(s("lblBetween"));
    }
    auto *docBox = new QGroupBox(LoadZarnResString(3007), this);
    auto *docLay = new QVBoxLayout(docBox);
    dbgDocs = MakeTemplateGrid(templates_, {0}, {3007}, s("dbgDocs"), docBox);
    docLay->addWidget(dbgDocs);
    QHBoxLayout *buttons = DialogButtons(this, bbnOK, bbnCancel, &bbnHelp);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(dateBox);
    if (lblBetween)
        lay->addWidget(lblBetween);
    lay->addWidget(docBox, 1);
    lay->addLayout(buttons);
    const auto pick = [this] {
        const QString picked = PickCalendar1(edEnddt->text());
        // An empty answer from the calendar leaves the typed date as it was.
        if (!picked.isEmpty())
            edEnddt->setText(picked);
    };
    connect(bbnPick, &QPushButton::clicked, this, [pick] { ui::runGuarded(pick); });
    connect(edEnddt, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateControls();
    resize(420, 320);
}

// Quotes keep OK enabled even with an empty date, and CheckEndDate refuses it on the click. While
// the text is not a full date the label keeps its last range; an end of 31 January shows 1 January
// and 8 January.
void TfrmExpiringToWord::UpdateControls()
{
    const bool specials = kind_ == TLetterKind::Specials;
    bbnOK->setEnabled(!templates_.isEmpty() && (!specials || !edEnddt->text().trimmed().isEmpty()));
    if (lblBetween) {
        const QDate end = QDate::fromString(edEnddt->text().trimmed(), db::shortDateFormat());
        if (end.isValid())
            lblBetween->setText(s("Made Between : ") + end.addDays(-QuoteDays).toString(db::shortDateFormat()) + s(" and ")
                                + end.addDays(-LetterWeekEnd).toString(db::shortDateFormat()));
    }
}

bool TfrmExpiringToWord::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edEnddt) {
        switch (event->type()) {
        case QEvent::FocusIn:
            bbnPick->setEnabled(true);
            // Delayed until the event queue runs, since the mouse press that brought the focus
            // would otherwise clear the selection again.
            if (kind_ == TLetterKind::Specials)
                QTimer::singleShot(0, edEnddt, [this] { edEnddt->selectAll(); });
            break;
        case QEvent::FocusOut:
            bbnPick->setEnabled(false);
            // Waits until the focus has settled, so that hasFocus can tell where it went. OK is
            // left out because its click runs the same check, and a dialog already closed is not
            // checked.
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && !bbnOK->hasFocus())
                    CheckEndDate();
            });
            break;
        // The first press has given the field the focus and so enabled the button, which click()
        // needs. Returning true keeps the field from selecting a word.
        case QEvent::MouseButtonDblClick:
            bbnPick->click();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true when the work may go on. An empty date passes for specials, where UpdateControls
// keeps OK disabled meanwhile. Today itself is accepted and yesterday is refused; after a refusal
// the text is selected, ready to be typed over.
bool TfrmExpiringToWord::CheckEndDate()
{
    const QString text = edEnddt->text().trimmed();
    if (text.isEmpty() && kind_ == TLetterKind::Specials)
        return true;
    const QDate end = QDate::fromString(text, db::shortDateFormat());
    int refusal = 0;
    if (!end.isValid()) {
        ui::showError(EZarnException(6023, {}, {db::shortDateFormat().toUpper()}));
        refusal = 6023;
    } else if (end < QDate::currentDate()) {
        ui::showError(EZarnException(6321, {4}));
        refusal = 6321;
    }
    if (!refusal)
        return true;
    edEnddt->setFocus();
    edEnddt->selectAll();
    return false;
}

void TfrmExpiringToWord::bbnOKClick()
{
    // Leaves before the closing guard exists, so a refused date keeps the dialog open for another
    // try.
    if (!CheckEndDate())
        return;
    const QDate today = QDate::currentDate();
    const QDate end = QDate::fromString(edEnddt->text().trimmed(), db::shortDateFormat());
    // Closes after its work, and after an error message too.
    const auto close = qScopeGuard([this] { accept(); });
    // Follows the checked state of the menu action in whichever top-level window holds it, and
    // stays false when none does.
    bool useAlias = false;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *a = w->findChild<QAction *>(s("mnuUseAlias")))
            useAlias = a->isChecked();
    const QList<TLetterRow> rows = kind_ == TLetterKind::Specials ? ExpiringSpecialsRows(*con_, today, end, useAlias)
                                                                   : ExpiringQuotesRows(*con_, end);
    if (rows.isEmpty())
        throw EZarnException(6002);
    // Set only once there are rows to write. The guards run in reverse order, so the cursor is
    // restored before the dialog is accepted.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    saved_ = MakeExpiringLetters(kind_, rows, CurrentTemplate(dbgDocs, templates_), end, today);
}

void ShowExpiringSpecialsToWord()
{
    TfrmExpiringToWord form(TLetterKind::Specials, dmSys()->MainCon());
    ui::prompter().runModal(form);
}

void ShowExpiringQuotesToWord()
{
    TfrmExpiringToWord form(TLetterKind::Quotes, dmSys()->MainCon());
    ui::prompter().runModal(form);
}

} // namespace zarn::cm::letters
