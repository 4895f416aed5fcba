/*
 * Prepares an e-mail for each vendor that has an address and bookings in a date span, and lets the
 * user edit, send or delete them in a window. CreateVendorEmails writes the bodies to files and
 * returns entries pointing to them. The window keeps these in emails_, row for row beside
 * lbVemails, and ShowSelected loads the current one into the fields. Sending reads the fields, not
 * the entry, so a row must be shown before it is sent. A sent e-mail leaves both lists.
 */
#include "zarn/sd/Vemail.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/SmtpMail.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/scheduling/SchUtil.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSplitter>
#include <QVBoxLayout>

namespace zarn::sd {

// Spaces become underscores, letters, digits, _ and - stay, and the rest is dropped, which keeps
// path separators out of the name. "Ace Pipe & Co" with a start of 5 March gives
// Ace_Pipe__Co_0305.vml; the double underscore comes from the two spaces around the dropped &.
QString VemailBodyFileName(const QString &mailFolder, const QString &company, const QDate &start)
{
    QString name;
    for (const QChar c : company.trimmed()) {
        if (c == QLatin1Char(' '))
            name += QLatin1Char('_');
        else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-'))
            name += c;
    }
    return QDir(mailFolder).filePath(name + start.toString(QStringLiteral("_MMdd")) + QStringLiteral(".vml"));
}

namespace {

// Pads but does not cut: a text longer than the width is kept whole and pushes the next column to
// the right.
QString padded(const QString &text, int width)
{
    return text.trimmed().leftJustified(width, QLatin1Char(' '));
}

QString qtyText(double value)
{
    TdmSys *sys = dmSys();
    return db::formatValue(db::FieldType::Double, value, sys ? sys->GetQtyDisplayFormat() : QString());
}

} // namespace

// Returns an empty list when the vendor has no booking in the span, and CreateVendorEmails then
// makes no e-mail. Both ends count: a booking from 3 to 9 March meets a span of 5 to 6 March,
// because 3 is not after 6 and 9 is not before 5.
QStringList VemailBody(const db::ConnectionPtr &con, const QString &vendID, const QString &company, const QDate &start,
                       const QDate &end, bool includeDetails)
{
    const QString fmt = db::shortDateFormat();
    // Every booking that meets the span, also one that covers it whole.
    db::Query b(con, QStringLiteral("SELECT ID, VENDID, CUSTID, ProspectID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, TODO, "
                                    "OEINV, OEDT FROM Booking WHERE VENDID = :V AND BEGDATE <= :E AND ENDDATE >= :S "
                                    "ORDER BY BEGDATE, STARTTIME"));
    b.setParam(QStringLiteral("V"), vendID);
    b.setParam(QStringLiteral("S"), start);
    b.setParam(QStringLiteral("E"), end);
    QStringList lines;
    for (b.open(); !b.eof(); b.next()) {
        // An empty list marks the first booking, so the heading is written once and later bookings
        // start with a dashed rule. Nothing may be added to lines before the loop, or the heading
        // is lost.
        if (lines.isEmpty())
            lines << company.trimmed() + QStringLiteral(" - bookings for ") + start.toString(fmt) + QStringLiteral(" to ") +
                         end.toString(fmt)
                  << QString();
        else
            lines << QString() << QString(32, QLatin1Char('-')) << QString();
        const QString cust = b[QStringLiteral("CUSTID")].asString(), prospect = b[QStringLiteral("ProspectID")].asString();
        // The customer wins when both ids are set. With neither, table stays empty and the company
        // block is left out.
        const QString table = !b[QStringLiteral("CUSTID")].isNull() ? QStringLiteral("CUST")
                              : !b[QStringLiteral("ProspectID")].isNull() ? QStringLiteral("PROSPECT")
                                                                           : QString();
        if (!table.isEmpty()) {
            // A table name cannot be bound as a parameter, so arg() puts in one of the two
            // literals above. The indexes given to at() follow this column order; if no row is
            // found, the labels are still written with nothing after them.
            const QVariantList who =
                con->row(QStringLiteral("SELECT COMPANY, ADDR1, ADDR2, CITY, PHONE FROM %1 WHERE ID = :I").arg(table),
                         {{QStringLiteral("I"), table == QLatin1String("CUST") ? cust : prospect}});
            const auto at = [&](int i) { return who.isEmpty() ? QString() : who.at(i).toString(); };
            lines << QStringLiteral("Company    : ") + at(0) << QStringLiteral("Address1   : ") + at(1)
                  << QStringLiteral("Address2   : ") + at(2) << QStringLiteral("City       : ") + at(3)
                  << QStringLiteral("Phone      : ") + at(4);
        }
        const QDate bd = b[QStringLiteral("BEGDATE")].asDate(), ed = b[QStringLiteral("ENDDATE")].asDate();
        lines << QString() << QStringLiteral("From       : ") + scheduling::MinutesText(b[QStringLiteral("STARTTIME")].asInteger())
              << QStringLiteral("To         : ") + scheduling::MinutesText(b[QStringLiteral("FINISHTIME")].asInteger());
        lines << (ed == bd ? QStringLiteral("Day        : ") + bd.toString(fmt)
                           : QStringLiteral("Days       : ") + bd.toString(fmt) + QStringLiteral(" to ") + ed.toString(fmt));
        if (includeDetails && !b[QStringLiteral("OEINV")].isNull()) {
            lines << QString();
            // Limited to lines whose PARENTVEND is the booking's vendor, so other vendors' lines
            // on the same document stay out of the e-mail. DESC is quoted because it is an SQL
            // keyword.
            db::Query d(con, QStringLiteral("SELECT TYPE, ITEM, \"DESC\", QTYSHIP, QTYORDER FROM OEDet WHERE NUMBER = :N "
                                            "AND TYPE = :T AND PARENTVEND = :V ORDER BY NUMBER, TYPE, RECORDNO"));
            d.setParam(QStringLiteral("N"), b[QStringLiteral("OEINV")].asString());
            d.setParam(QStringLiteral("T"), b[QStringLiteral("OEDT")].asString());
            d.setParam(QStringLiteral("V"), b[QStringLiteral("VENDID")].asString());
            for (d.open(); !d.eof(); d.next()) {
                const TDocType type = GetDocType(d[QStringLiteral("TYPE")].asString());
                // Invoices, orders and credit notes show the shipped quantity, other types the
                // ordered one: an order line with 5 ordered and 3 shipped prints 3.
                const bool shipped = type == dtInvoice || type == dtOrder || type == dtCreditNote;
                const double qty = d[shipped ? QStringLiteral("QTYSHIP") : QStringLiteral("QTYORDER")].asFloat();
                lines << padded(d[QStringLiteral("ITEM")].asString(), 16) + padded(d[QStringLiteral("DESC")].asString(), 36) +
                             qtyText(qty);
            }
            lines << QString();
        }
        const QString todo = b[QStringLiteral("TODO")].asString();
        if (!todo.isEmpty())
            lines << QStringLiteral("Work To Do : ") + todo;
    }
    return lines;
}

// An exception on the way discards the list being built, though body files already written stay on
// disk.
QList<TVemail> CreateVendorEmails(const db::ConnectionPtr &con, const QDate &start, const QDate &end, bool includeDetails)
{
    const QString folder = con->scalar(QStringLiteral("SELECT MailTemp FROM Sys")).toString().trimmed();
    if (folder.isEmpty())
        throw EZarnException(6376);
    if (!QDir().mkpath(folder))
        throw EZarnException(6377, {}, {folder});
    QList<TVemail> made;
    const QString fmt = db::shortDateFormat();
    db::Query v(con, QStringLiteral("SELECT ID, COMPANY, EMAIL FROM Vend ORDER BY ID"));
    for (v.open(); !v.eof(); v.next()) {
        const QString email = v[QStringLiteral("EMAIL")].asString().trimmed();
        if (email.isEmpty())
            continue;
        const QString company = v[QStringLiteral("COMPANY")].asString();
        const QStringList body = VemailBody(con, v[QStringLiteral("ID")].asString(), company, start, end, includeDetails);
        if (body.isEmpty())
            continue;
        const QString path = VemailBodyFileName(folder, company, start);
        QSaveFile file(path);
        // Joined with CRLF and stored as UTF-8; ShowSelected has to undo both when it loads the
        // body.
        const QByteArray bytes = (body.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        // Until the commit succeeds, a file of the same name from an earlier run is left as it
        // was.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw EZarnException(QStringLiteral("%1: %2").arg(path, file.errorString()));
        // The values must keep the member order of TVemail: address, subject, body file, company.
        // They are all strings, so the compiler would not notice a swap.
        made.append({email, QStringLiteral("Bookings for ") + start.toString(fmt) + QStringLiteral(" to ") + end.toString(fmt),
                     path, company});
    }
    return made;
}

// Addresses are trimmed and blank ones dropped before the recipient test, so a list of blanks is
// refused with 6022 just like an empty one. Copies are optional, but host and sender must both be
// set. Nothing is sent until these tests and CheckMailMessage have passed.
void SendVemail(const base::SmtpSettings &smtp, const QStringList &to, const QStringList &cc, const QString &subject,
                const QString &body, const std::function<void(const QString &)> &status,
                const std::function<void(qint64 sent, qint64 total)> &progress)
{
    QStringList recipients, copies;
    for (const QString &t : to)
        if (!t.trimmed().isEmpty())
            recipients << t.trimmed();
    for (const QString &c : cc)
        if (!c.trimmed().isEmpty())
            copies << c.trimmed();
    if (recipients.isEmpty())
        throw EZarnException(6022, {340});
    if (smtp.host.trimmed().isEmpty() || smtp.sender.trimmed().isEmpty())
        throw EZarnException(6378);
    base::MailMessage m;
    m.host = smtp.host.trimmed();
    m.sender = smtp.sender.trimmed();
    m.to = recipients;
    m.cc = copies;
    m.subject = subject;
    m.body = body;
    base::CheckMailMessage(m);
    base::MailEvents events;
    events.status = status;
    events.progress = progress;
    base::SendMail(m, events);
}

// When the total is not above zero, the text gives the sent amount alone.
QString TransferText(qint64 sent, qint64 total)
{
    return total > 0 ? FormatZarnMessage(5223, {sent, total}) : FormatZarnMessage(5222, {sent});
}

// ---- the window ------------------------------------------------------------------------------

namespace {

QPlainTextEdit *memo(const char *name, int height)
{
    auto *m = new QPlainTextEdit;
    m->setObjectName(QLatin1String(name));
    m->setMaximumHeight(height);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

// Drops empty lines but keeps lines of spaces. A To field holding just spaces therefore passes the
// callers' empty test and is refused later by SendVemail, which trims.
QStringList memoLines(const QPlainTextEdit *m)
{
    return m->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// The order of construction matters: the action table and makeMenus need the buttons, makeMenus
// also needs lbVemails for its pop-up, and SetWorkingSpan and ShowSelected write to fields that
// must exist by then.
TfrmVemail::TfrmVemail(const QDate &start, QWidget *parent) : QDialog(parent), con_(scheduling::ProgramConnection())
{
    setObjectName(QStringLiteral("frmVemail"));
    setWindowTitle(QStringLiteral("Vemail"));
    smtp_ = base::ReadSmtpSettings();

    const auto tool = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default, so without this Enter in a line edit could
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    btnCreate = tool(QStringLiteral("Create vendor emails"), "mniCreateNew");
    btnSend = tool(QStringLiteral("Send"), "mniSend");
    btnSendAll = tool(QStringLiteral("Send all"), "mniSendAll");
    btnDelete = tool(QStringLiteral("&Delete"), "mniDelete");
    btnDeleteAll = tool(QStringLiteral("Delete &All"), "mniDeleteAll");
    btnSetup = tool(QStringLiteral("&Setup"), "mniSetup");
    btnExit = tool(QStringLiteral("&Exit"), "mniExit");
    const std::pair<QPushButton *, void (TfrmVemail::*)()> actions[] = {
        {btnCreate, &TfrmVemail::actCreateExecute},   {btnSend, &TfrmVemail::actSendExecute},
        {btnSendAll, &TfrmVemail::actSendAllExecute}, {btnDelete, &TfrmVemail::actDeleteExecute},
        {btnDeleteAll, &TfrmVemail::actDeleteAllExecute}, {btnSetup, &TfrmVemail::actSetupExecute},
    };
    // Actions can throw, and Qt does not support exceptions leaving a slot, so each one runs
    // through runGuarded. act = act gives the lambda a plain copy of the structured binding.
    for (const auto &[b, act] : actions)
        connect(b, &QPushButton::clicked, this, [this, act = act] { ui::runGuarded([this, act] { (this->*act)(); }); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {btnCreate, btnSend, btnSendAll, btnDelete, btnDeleteAll, btnSetup, btnExit})
        bar->addWidget(b);
    bar->addStretch();

    edWorkingStart = new QLineEdit;
    edWorkingStart->setObjectName(QStringLiteral("edWorkingStart"));
    edWorkingEnd = new QLineEdit;
    edWorkingEnd->setObjectName(QStringLiteral("edWorkingEnd"));
    for (QLineEdit *e : {edWorkingStart, edWorkingEnd}) {
        // Read-only, so the text changes through SetWorkingSpan alone and stays in step with
        // start_ and end_. A double click opens the calendar by way of eventFilter.
        e->setReadOnly(true);
        e->setFixedWidth(90);
        e->installEventFilter(this);
    }
    ckbIncDetails = new QCheckBox(QStringLiteral("Include Details :"));
    ckbIncDetails->setObjectName(QStringLiteral("ckbIncDetails"));
    ckbIncDetails->setLayoutDirection(Qt::RightToLeft);
    auto *span = new QHBoxLayout;
    span->addWidget(ui::buddyLabel(QStringLiteral("Working Date :"), edWorkingStart));
    span->addWidget(edWorkingStart);
    span->addWidget(ui::buddyLabel(QStringLiteral("to"), edWorkingEnd));
    span->addWidget(edWorkingEnd);
    span->addSpacing(20);
    span->addWidget(ckbIncDetails);
    span->addStretch();

    lbVemails = new QListWidget;
    lbVemails->setObjectName(QStringLiteral("lbVemails"));
    lbVemails->setAccessibleName(QStringLiteral("Prepared e-mails"));
    lbVemails->setMaximumWidth(220);
    // setCurrentRow does not emit itemClicked, so code that changes the row has to call
    // ShowSelected itself.
    connect(lbVemails, &QListWidget::itemClicked, this, [this] { ShowSelected(); });
    MemoTo = memo("MemoTo", 60);
    MemoTo->installEventFilter(this);
    MemoCC = memo("MemoCC", 60);
    edSubject = new QLineEdit;
    edSubject->setObjectName(QStringLiteral("edSubject"));
    MemoBody = memo("MemoBody", QWIDGETSIZE_MAX);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::Monospace);
    MemoBody->setFont(fixed);
    MemoBody->setAccessibleName(QStringLiteral("Body"));
    MemoServerStatus = memo("MemoServerStatus", 80);
    MemoServerStatus->setReadOnly(true);
    MemoServerStatus->setAccessibleName(QStringLiteral("Server status"));
    lblProgress = new QLabel;
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    auto *fields = new QGridLayout;
    fields->addWidget(ui::buddyLabel(QStringLiteral("To:"), MemoTo), 0, 0);
    fields->addWidget(MemoTo, 0, 1);
    fields->addWidget(ui::buddyLabel(QStringLiteral("CC:"), MemoCC), 1, 0);
    fields->addWidget(MemoCC, 1, 1);
    fields->addWidget(ui::buddyLabel(QStringLiteral("Subject:"), edSubject), 2, 0);
    fields->addWidget(edSubject, 2, 1);
    fields->addWidget(MemoBody, 3, 0, 1, 2);
    auto *middle = new QHBoxLayout;
    middle->addWidget(lbVemails);
    middle->addLayout(fields, 1);
    auto *main = new QVBoxLayout(this);
    main->setMenuBar(makeMenus());
    main->addLayout(bar);
    main->addLayout(span);
    main->addLayout(middle, 1);
    main->addWidget(MemoServerStatus);
    main->addWidget(lblProgress);

    SetWorkingSpan(start, start.addDays(1));
    MemoServerStatus->setPlainText(QStringLiteral("Server status..."));
    resize(820, 600);
    CenterFormOnScreen(this);
    ShowSelected();
}

TfrmVemail::~TfrmVemail()
{
    // Written back once, when the window object is destroyed, whichever way the window was closed.
    base::WriteSmtpSettings(smtp_);
}

// Call it after the buttons and lbVemails exist. Entries go through click(), so the guard around a
// button's action covers the menu and shortcut too, and a disabled button also blocks its entry.
QMenuBar *TfrmVemail::makeMenus()
{
    auto *menus = new QMenuBar(this);
    // Each entry does what its button does.
    const auto entry = [this](QMenu *menu, const QString &text, const QKeySequence &keys, QPushButton *button) {
        QAction *a = menu->addAction(text);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, button, &QPushButton::click);
        return a;
    };
    QMenu *file = menus->addMenu(QStringLiteral("&File"));
    entry(file, QStringLiteral("Create &New"), QKeySequence(Qt::CTRL | Qt::Key_N), btnCreate);
    entry(file, QStringLiteral("&Send"), QKeySequence(Qt::CTRL | Qt::Key_S), btnSend);
    entry(file, QStringLiteral("Send &All"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), btnSendAll);
    file->addSeparator();
    QAction *del = entry(file, QStringLiteral("&Delete"), QKeySequence(Qt::CTRL | Qt::Key_D), btnDelete);
    QAction *delAll = entry(file, QStringLiteral("Delete &All"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), btnDeleteAll);
    file->addSeparator();
    entry(file, QStringLiteral("&Setup"), {}, btnSetup);
    entry(file, QStringLiteral("&Exit"), QKeySequence(Qt::CTRL | Qt::Key_X), btnExit);
    QMenu *dates = menus->addMenu(QStringLiteral("Working &Date"));
    connect(dates->addAction(QStringLiteral("&Start")), &QAction::triggered, this, [this] { PickWorkingDate(true); });
    connect(dates->addAction(QStringLiteral("&End")), &QAction::triggered, this, [this] { PickWorkingDate(false); });
    QMenu *help = menus->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Contents")); // no help file to open
    connect(help->addAction(QStringLiteral("&About")), &QAction::triggered, this, [] { ShowModuleAbout(); });
    // The list's pop-up.
    lbVemails->setContextMenuPolicy(Qt::ActionsContextMenu);
    lbVemails->addAction(del);
    lbVemails->addAction(delAll);
    return menus;
}

void TfrmVemail::SetWorkingSpan(const QDate &start, const QDate &end)
{
    start_ = start;
    end_ = end;
    edWorkingStart->setText(start_.toString(db::shortDateFormat()));
    edWorkingEnd->setText(end_.toString(db::shortDateFormat()));
}

// Replaces one end of the span and keeps the other. E-mails already in the list keep the span they
// were made with.
void TfrmVemail::PickWorkingDate(bool start)
{
    const QDate d = PickCalendar2((start ? edWorkingStart : edWorkingEnd)->text());
    SetWorkingSpan(start ? d : start_, start ? end_ : d);
}

void TfrmVemail::actCreateExecute()
{
    PleaseWait(LoadZarnResString(5000));
    // Runs after an exception too, so the wait notice is taken down and the fields are refreshed.
    // On a normal exit it runs last, when row 0 has already been made current.
    const auto end = qScopeGuard([this] {
        if (lbVemails->count() > 0 && lbVemails->currentRow() < 0)
            lbVemails->setCurrentRow(0);
        ShowSelected();
        PleaseWaitEnd();
    });
    // Create adds to the list.
    for (const TVemail &e : CreateVendorEmails(con_, start_, end_, ckbIncDetails->isChecked())) {
        emails_.append(e);
        lbVemails->addItem(e.Company);
    }
    if (lbVemails->count() > 0)
        lbVemails->setCurrentRow(0);
}

// MemoCC is left alone when another e-mail is shown, so copy addresses typed once also apply to
// the e-mails sent after it. With no valid row the fields are cleared if there are no e-mails, and
// otherwise left as they are.
void TfrmVemail::ShowSelected()
{
    const int at = lbVemails->currentRow();
    if (at < 0 || at >= emails_.size()) {
        if (emails_.isEmpty()) {
            MemoTo->clear();
            MemoCC->clear();
            edSubject->clear();
            MemoBody->clear();
        }
        return;
    }
    const TVemail &e = emails_.at(at);
    MemoTo->setPlainText(e.To);
    edSubject->setText(e.Subject);
    QFile f(e.BodyFile);
    // A body file that cannot be opened shows as an empty body, which actSendExecute asks about
    // before sending.
    MemoBody->setPlainText(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                                       : QString());
}

// Keeps the first line of To in the entry; further lines serve the current send alone. Without
// this an edited address would be lost once another row is shown. Edits to subject and body are
// not kept: ShowSelected takes them from the entry and the file again.
void TfrmVemail::storeRecipient()
{
    const int at = lbVemails->currentRow();
    if (at < 0 || at >= emails_.size())
        return;
    const QString first = MemoTo->toPlainText().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (first != emails_[at].To)
        emails_[at].To = first;
}

// Sends what the fields hold, whether it came from the list or was typed by hand. A failure leaves
// as an exception, and the e-mail then stays in the fields and in the list for another try.
bool TfrmVemail::sendShown()
{
    if (memoLines(MemoTo).isEmpty())
        throw EZarnException(6022, {340});
    if (smtp_.host.trimmed().isEmpty())
        throw EZarnException(6378);
    const int at = lbVemails->currentRow();
    QString body = MemoBody->toPlainText();
    ProgressShown.clear();
    const auto done = qScopeGuard([this] { lblProgress->clear(); });
    SendVemail(
        smtp_, memoLines(MemoTo), memoLines(MemoCC), edSubject->text(), body.replace(QLatin1Char('\n'), QStringLiteral("\r\n")),
        [this](const QString &line) { MemoServerStatus->appendPlainText(line); },
        [this](qint64 sent, qint64 total) {
            const QString text = TransferText(sent, total);
            if (text == lblProgress->text())
                return;
            lblProgress->setText(text);
            ProgressShown << text;
            // The send keeps the user-interface thread busy, so the label is repainted by handling
            // events here. User input stays queued, which keeps the user from changing the row or
            // the list in the middle of a send.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    // The disconnect after a completed send removes the e-mail.
    if (emails_.isEmpty() || at < 0) {
        MemoTo->clear();
        MemoCC->clear();
        edSubject->clear();
        MemoBody->clear();
    } else {
        // Goes back to the row noted before the send, so that the entry removed is the one that
        // was sent.
        lbVemails->setCurrentRow(at);
        removeSelected();
    }
    return true;
}

void TfrmVemail::actSendExecute()
{
    // Done first because a shortcut can start the action while MemoTo still has the focus, before
    // FocusOut has stored the address.
    storeRecipient();
    if (memoLines(MemoTo).isEmpty())
        throw EZarnException(6022, {340});
    if (MemoBody->toPlainText().trimmed().isEmpty() && !ui::confirm(5018, LoadZarnResString(5018)))
        return;
    sendShown();
}

// Sends the shown e-mail first, then row 0 until the list is empty: with A, B and C listed and B
// shown, the order is B, A, C. The loop ends because each sendShown removes its entry. An
// exception stops the run and leaves the unsent ones listed.
void TfrmVemail::actSendAllExecute()
{
    storeRecipient();
    // Tested for the whole list before the first send, so one missing address stops the run
    // instead of leaving it half done.
    for (const TVemail &e : emails_)
        if (e.To.trimmed().isEmpty())
            throw EZarnException(6379);
    if (memoLines(MemoTo).isEmpty())
        throw EZarnException(6022, {340});
    // An empty body in the shown e-mail ends the run here: a yes sends that one alone, a no sends
    // nothing.
    if (MemoBody->toPlainText().trimmed().isEmpty()) {
        if (ui::confirm(5018, LoadZarnResString(5018)))
            sendShown();
        return;
    }
    sendShown();
    while (!emails_.isEmpty()) {
        lbVemails->setCurrentRow(0);
        ShowSelected();
        sendShown();
    }
}

// Removes the same row from both lists so that they stay parallel, then shows row 0 or, with none
// left, clears the fields. The body file stays on disk.
void TfrmVemail::removeSelected()
{
    const int at = lbVemails->currentRow();
    if (at < 0 || at >= emails_.size())
        return;
    emails_.removeAt(at);
    // takeItem hands the item over to the caller, who must delete it.
    delete lbVemails->takeItem(at);
    if (lbVemails->count() > 0)
        lbVemails->setCurrentRow(0);
    ShowSelected();
}

void TfrmVemail::actDeleteExecute()
{
    removeSelected();
}

void TfrmVemail::actDeleteAllExecute()
{
    // Returns early on an empty list, so a message typed by hand stays in the fields.
    if (lbVemails->count() == 0)
        return;
    lbVemails->clear();
    emails_.clear();
    MemoTo->clear();
    MemoCC->clear();
    edSubject->clear();
    MemoBody->clear();
}

void TfrmVemail::actSetupExecute()
{
    // The next send and the destructor use the same smtp_, so values set here apply without
    // reopening the window.
    base::RunVemailSetup(smtp_.host, smtp_.sender);
}

bool TfrmVemail::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == edWorkingStart || watched == edWorkingEnd) && event->type() == QEvent::MouseButtonDblClick) {
        PickWorkingDate(watched == edWorkingStart);
        return true;
    }
    if (watched == MemoTo) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter moves on to CC and is consumed, so the key adds no line to To; several
            // addresses can still be pasted in.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                MemoCC->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // When the user clicks another row, the focus leaves MemoTo before the list handles
            // the click, so the current row is still that of the edited e-mail.
            storeRecipient();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EmailContractorBookings(const QDate &start)
{
    TfrmVemail window(start, ui::dialogOwner());
    ui::prompter().runModal(window);
}

// Starts tomorrow, and the window adds one day: called on 4 March, it opens with 5 to 6 March.
void EmailContractorBookings()
{
    EmailContractorBookings(QDate::currentDate().addDays(1));
}

} // namespace zarn::sd
