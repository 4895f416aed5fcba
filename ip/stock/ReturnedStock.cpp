// "Return Stock": deleted stock lines marked as back in stock.
#include "zarn/ip/ReturnedStock.h"

#include "StockForms.h"

#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

QString rs(const char *s)
{
    return QString::fromLatin1(s);
}

constexpr int kBadDate = 6023;
constexpr int kConfirmReturn = 14164;

// Only these fixed column names reach the SQL text through arg(); what the user types is bound as
// a parameter. An index outside the named cases, such as the -1 of a combo box with no selection,
// falls back to the item column.
QString columnOf(int column)
{
    switch (column) {
    case rcDesc: return rs("D.OEDTDESC");
    case rcDate: return rs("D.DELDATE");
    case rcDocument: return rs("D.OEDOC");
    case rcPO: return rs("D.PONO");
    default: return rs("D.ITEM");
    }
}

} // namespace

// Builds the statement and fills params to match it, so the caller has to set both together. Lines
// already marked returned are left out, and a RETURNED flag that was never set counts as not
// returned. Blank search text adds no condition and leaves params empty.
QString ReturnedStockListSql(const TReturnChoice &c, QMap<QString, QVariant> &params)
{
    params.clear();
    QStringList s;
    // Text columns sort without regard to case. The date column is left bare so that it sorts as a
    // date and not as text. The result is selected as SORTFLD, which lets the ORDER BY below stay
    // the same for each choice.
    const QString sort = c.orderBy == rcDate ? columnOf(rcDate) : rs("UPPER(%1)").arg(columnOf(c.orderBy));
    // The purchase order's flags and the user's name come with the rows: no look-up per line.
    s << rs("SELECT D.ITEM, D.OEDTDESC, D.QTY, D.DELDATE, D.OEDT, D.OEDOC, D.PONO, D.USERNAME, D.\"KEY\", "
            "P.NUMBER IPNUMBER, P.POSTED, P.CANCELED, P.APDOCKET, P.CLOSED, P.PORECEIPT, N.DISPLAYNM, %1 SORTFLD")
             .arg(sort);
    s << rs("FROM DELSTOCK D LEFT OUTER JOIN IP P ON P.NUMBER = D.PONO "
            "LEFT OUTER JOIN NAMES N ON UPPER(N.USERNAME) = UPPER(D.USERNAME)");
    s << rs("WHERE 0=0") << rs("AND ((D.RETURNED = FALSE) OR (D.RETURNED IS NULL))");
    // The text is put in upper case here because the column side is wrapped in UPPER below. Typing
    // " oak " with the item column chosen gives UPPER(D.ITEM) LIKE :FIND, with a pattern built
    // from "OAK".
    const QString find = c.findText.trimmed().toUpper();
    if (!find.isEmpty()) {
        // A date is matched as a whole day with equality, not as part of a text. Text that cannot
        // be read as a valid date throws before any SQL is returned, and the message carries the
        // text as typed, only trimmed.
        if (c.findBy == rcDate) {
            const std::optional<QDate> day = db::readShortDate(find);
            if (!day || !day->isValid())
                throw EZarnException(kBadDate, {}, {c.findText.trimmed()});
            s << rs("AND D.DELDATE = :FIND");
            params.insert(rs("FIND"), *day);
        } else {
            s << rs("AND UPPER(%1) LIKE :FIND").arg(columnOf(c.findBy));
            params.insert(rs("FIND"), db::LikePattern::Contains(find));
        }
    }
    s << (c.descending ? rs("ORDER BY SORTFLD DESC") : rs("ORDER BY SORTFLD"));
    return s.join(QLatin1Char('\n'));
}

// The tests run in order of precedence and the first that holds decides. An order that is posted,
// closed and received gives R; the same order not yet closed gives B; one that is closed without a
// receipt falls through to P. Moving a test changes the letter for orders with several flags set.
QString ReturnedStockPOStatus(bool posted, bool cancelled, bool apDocket, bool closed, bool received)
{
    if (!posted)
        return rs("U");
    if (cancelled)
        return rs("X");
    if (apDocket)
        return rs("C");
    if (closed && received)
        return rs("R");
    if (received)
        return rs("B");
    return rs("P");
}

// Returns how many records this call marked, which can be fewer than the keys given. With three
// keys, one of them marked by someone else since the list was read, the WHERE clause skips that
// one and the result is 2. The first user and date therefore stay on the record. An empty list of
// keys marks nothing and returns 0.
int MarkStockReturned(db::Connection &con, const QList<double> &keys, const QString &user, const QDate &today)
{
    // All ticked records or none; one marked meanwhile by another is left as it is.
    db::Transaction tx(con);
    int marked = 0;
    for (double key : keys)
        marked += con.execute(rs("UPDATE DelStock SET RETURNED = TRUE, RETDATE = :D, RETUSER = :U WHERE \"KEY\" = :K "
                                 "AND ((RETURNED = FALSE) OR (RETURNED IS NULL))"),
                              {{rs("D"), today}, {rs("U"), user.left(30)}, {rs("K"), key}});
    tx.commit();
    return marked;
}

// Takes finished text rows, one cell per column in the order of the table below. ReportRows builds
// them in that same order, so a column added, moved or removed here has to change there as well.
TReturnedStockReport::TReturnedStockReport(QList<QStringList> rows) : rows_(std::move(rows))
{
    Title = rs("Return Stock");
    ShowOptions = false;
    SetOrientation(TKvoReportOrientation::roLandscape);
    using enum TAlignment;
    const std::tuple<const char *, int, TAlignment> cols[] = {
        {"Item #", 15, taRightJustify}, {"Description", 25, taLeftJustify}, {"Quantity", 12, taRightJustify},
        {"Date", 10, taCenter},         {"T", 1, taCenter},                {"Doc. #", 8, taRightJustify},
        {"P.O. #", 10, taRightJustify}, {"S", 1, taCenter},                {"User", 25, taLeftJustify}};
    for (const auto &[caption, width, align] : cols) {
        captions_ << QLatin1String(caption);
        widths_ << width;
        aligns_ << align;
    }
    // The width is worked out only after the loop has filled widths_, as it depends on all the
    // columns.
    ReportWidth = CalcWidth(widths_);
}

// The headings are centred whatever the alignment of the data beneath them, so a separate
// alignment list is built here and aligns_ is kept for the rows.
void TReturnedStockReport::Header()
{
    TKvoReport::Header();
    TAligns centred;
    for (int i = 0; i < widths_.size(); ++i)
        centred << TAlignment::taCenter;
    AddColsFixedWidths(widths_, centred, captions_);
    // One '=' is passed per column, so the string has to be as long as widths_.
    AddSeparators(widths_, QString(widths_.size(), QLatin1Char('=')));
}

bool TReturnedStockReport::MakeReport()
{
    for (const QStringList &row : rows_)
        AddColsFixedWidths(widths_, aligns_, row);
    // Nothing to list still prints the page with its headings.
    if (rows_.isEmpty())
        AddLine(QString());
    return true;
}

// Registers the screen under a name, so that the shell can open it without a direct call to
// ShowReturnStock.
void InstallReturnStock()
{
    RegisterShellRoutine(rs("ShowReturnStock"), std::function<void()>([] { ShowReturnStock(); }));
}

// The form lives on the stack and runs modally, so its query and its ticks last only as long as
// the window is open. Without a module main window the general dialog owner becomes the parent.
void ShowReturnStock()
{
    TModuleMainWindow *main = TModuleMainWindow::Current();
    TfrmReturnedStock form(StockSys(), CurrentModuleUser().userName, main ? static_cast<QWidget *>(main) : ui::dialogOwner());
    ui::prompter().runModal(form);
}

TfrmReturnedStock::TfrmReturnedStock(TdmSys &sys, const QString &userName, QWidget *parent)
    : QDialog(parent), sys_(sys), userName_(userName)
{
    setObjectName(rs("frmReturnedStock"));
    setWindowTitle(rs("Return Stock"));
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    // The position in this list is the value Search hands on as findBy and orderBy, where it is
    // compared with the rc constants. The captions therefore have to keep the order of those
    // constants: item, description, date, document, purchase order.
    const QStringList choices{LoadZarnResString(3008), LoadZarnResString(3007), LoadZarnResString(3002),
                              LoadZarnResString(3021), LoadZarnResString(3035)};
    const TFindRow find = StockFindRow(choices, this, [this] { Search(); });
    rgOrderBy = find.order;
    rgFindBy = find.findBy;
    ckbDesc = find.descending;
    edFind = find.find;
    bbnFind = find.button;
    left->addLayout(find.layout);

    qryData_ = std::make_unique<db::Query>(sys_.MainCon()->shared_from_this());
    // These three fields are not in the SELECT. onCalcFields fills them for each row, the tick
    // from ticked_ and the other two from the joined columns.
    qryData_->addCalculatedField(rs("TICKED"), db::FieldType::Boolean);
    qryData_->addCalculatedField(rs("DSP_NAME"), db::FieldType::String, 50);
    qryData_->addCalculatedField(rs("POSTATUS"), db::FieldType::String, 1);
    qryData_->onCalcFields = [this](db::DataSet &ds) {
        // The key is written with 'f' and no decimals, exactly as ToggleCurrent stores it. The
        // default format of QString::number would turn 1234567 into "1.23457e+06", and different
        // keys could then share one text.
        ds[rs("TICKED")].setAsBoolean(ticked_.contains(QString::number(ds[rs("KEY")].asFloat(), 'f', 0)));
        ds[rs("DSP_NAME")].setAsString(ds[rs("DISPLAYNM")].asString());
        // The outer join leaves IPNUMBER null when no purchase order matches. Without this test
        // such a line would get a status letter from flags that belong to no order.
        if (!ds[rs("PONO")].asString().trimmed().isEmpty() && !ds[rs("IPNUMBER")].isNull())
            ds[rs("POSTATUS")].setAsString(ReturnedStockPOStatus(ds[rs("POSTED")].asBoolean(), ds[rs("CANCELED")].asBoolean(),
                                                                 ds[rs("APDOCKET")].asBoolean(), ds[rs("CLOSED")].asBoolean(),
                                                                 ds[rs("PORECEIPT")].asBoolean()));
    };
    dbgData = new ui::DBGrid(rs("Returned Stock"), this);
    dbgData->setObjectName(rs("dbgData"));
    dbgData->setMinimumSize(860, 300);
    // The grid's key presses pass through eventFilter first, which makes the space bar work as a
    // tick key like the double click below.
    dbgData->installEventFilter(this);
    connect(dbgData, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { ToggleCurrent(); }); });
    left->addWidget(dbgData, 1);
    root->addLayout(left, 1);

    bbnOK = StockButton(LoadZarnResString(2000), "bbnOK", this);
    bbnCancel = StockButton(LoadZarnResString(2001), "bbnCancel", this);
    bbnReport = StockButton(LoadZarnResString(2118), "bbnReport", this);
    bbnHelp = StockButton(LoadZarnResString(2003), "bbnHelp", this);
    // Nothing is ticked yet. ToggleCurrent switches the button on with the first tick and off
    // again with the last.
    bbnOK->setEnabled(false);
    // No help pages are installed.
    bbnHelp->setEnabled(false);
    root->addLayout(StockButtonColumn(this, {{bbnOK, [this] { MarkTicked(); }}, {bbnCancel, [this] { reject(); }},
                                             {bbnReport, [this] { PrintReport(); }}, {bbnHelp, {}}}));
    resize(1120, 520);
    Search();
}

TfrmReturnedStock::~TfrmReturnedStock() = default;

// Runs once from the constructor and again from the find row and PrintReport. ticked_ is not
// touched, so ticks survive a new search and show again when their rows come back into the list.
void TfrmReturnedStock::Search()
{
    // The find row receives its callback before the query and the grid are created, so a call that
    // comes too early has to end here.
    if (!dbgData || !qryData_)
        return;
    TReturnChoice c;
    c.findBy = rgFindBy->currentIndex();
    c.orderBy = rgOrderBy->currentIndex();
    c.descending = ckbDesc->isChecked();
    c.findText = edFind->text();
    QMap<QString, QVariant> params;
    const QString sql = ReturnedStockListSql(c, params); // a bad date leaves the list as it was
    // The grid is detached while the query is closed and given new SQL, and bound again once the
    // query is open. Parameters of the previous search are cleared first, since the new statement
    // may have no FIND.
    dbgData->bind(nullptr);
    qryData_->close();
    qryData_->clearParams();
    qryData_->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        qryData_->setParam(it.key(), it.value());
    qryData_->open();
    dbgData->bind(qryData_.get());
    const std::pair<const char *, int> titles[] = {{"ITEM", 3008},  {"DELDATE", 3002}, {"OEDT", 3147},    {"OEDOC", 3021},
                                                  {"OEDTDESC", 3007}, {"QTY", 3071},  {"PONO", 3035},    {"TICKED", 3202},
                                                  {"DSP_NAME", 3014}, {"POSTATUS", 3198}};
    for (const auto &[name, title] : titles)
        if (db::Field *f = qryData_->findField(QLatin1String(name)))
            f->displayLabel = LoadZarnResString(title);
    if (db::Field *f = qryData_->findField(rs("QTY")))
        f->displayFormat = sys_.GetQtyDisplayFormat();
    dbgData->dataSetModel()->setColumns({rs("ITEM"), rs("OEDTDESC"), rs("QTY"), rs("DELDATE"), rs("OEDT"), rs("OEDOC"),
                                         rs("PONO"), rs("POSTATUS"), rs("DSP_NAME"), rs("TICKED")});
    // The window as wide as the columns' stored widths.
    ui::widenToColumns(*dbgData);
}

// Flips the tick of the current row by its key in ticked_, not in the data. removeAll returns 0
// when the key was absent, which is the case where it has to be added. The reload makes the grid
// show the change.
void TfrmReturnedStock::ToggleCurrent()
{
    if (!qryData_->isActive() || qryData_->isEmpty())
        return;
    const QString key = QString::number((*qryData_)[rs("KEY")].asFloat(), 'f', 0);
    if (ticked_.removeAll(key) == 0)
        ticked_ << key;
    dbgData->dataSetModel()->reload();
    bbnOK->setEnabled(!ticked_.isEmpty());
}

// Marks every key in ticked_, including rows the current search does not show. If the update
// throws, accept is not reached and the window stays open with its ticks.
void TfrmReturnedStock::MarkTicked()
{
    if (!ui::confirm(kConfirmReturn, LoadZarnResString(kConfirmReturn)))
        return;
    QList<double> keys;
    for (const QString &k : ticked_)
        keys << k.toDouble();
    MarkStockReturned(*sys_.MainCon(), keys, userName_, QDate::currentDate());
    accept();
}

// Walks the same query the grid is bound to, so the current row is remembered first and put back
// afterwards. Quantity and date use displayText so that the report shows them formatted as in the
// grid.
QList<QStringList> TfrmReturnedStock::ReportRows(bool all)
{
    QList<QStringList> rows;
    db::DataSet &q = *qryData_;
    const db::Bookmark at = q.bookmark();
    for (q.first(); !q.eof(); q.next()) {
        if (!all && !q[rs("TICKED")].asBoolean())
            continue;
        rows << QStringList{q[rs("ITEM")].asString().trimmed(), q[rs("OEDTDESC")].asString(), q[rs("QTY")].displayText(),
                            q[rs("DELDATE")].displayText(), q[rs("OEDT")].asString(), q[rs("OEDOC")].asString().trimmed(),
                            q[rs("PONO")].asString().trimmed(), q[rs("POSTATUS")].asString(), q[rs("DSP_NAME")].asString()};
    }
    // The walk ends past the last row. Going to the first row leaves a valid position even when
    // the bookmark can no longer be used.
    q.first();
    if (q.bookmarkValid(at))
        q.gotoBookmark(at);
    return rows;
}

void TfrmReturnedStock::PrintReport()
{
    constexpr int kAllOrSelected = 5373;
    const ui::Button answer = ui::prompter().message(ui::MessageKind::Confirm, kAllOrSelected, LoadZarnResString(kAllOrSelected),
                                                     ui::Button::Yes | ui::Button::No,
                                                     {{ui::Button::Yes, LoadZarnResString(2151)}, {ui::Button::No, LoadZarnResString(2152)}});
    // Any answer other than Yes prints the ticked rows only.
    const bool all = answer == ui::Button::Yes;
    edFind->clear(); // the find row searches again without its text
    // Ticks may lie outside the text last searched for. Listing everything again brings those rows
    // back into the query, so ReportRows can find them.
    Search();
    TReturnedStockReport report(ReportRows(all));
    report.RunReportB();
}

bool TfrmReturnedStock::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, which is valid only for key events. Returning true
    // keeps the space bar from also reaching the grid's own key handling.
    if (watched == dbgData && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        ui::runGuarded([this] { ToggleCurrent(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zarn::ip
