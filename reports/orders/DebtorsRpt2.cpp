// The salesperson debtors report: what customers owe, invoice by invoice,
// a page per salesperson of the document behind each invoice, then the
// debtor items that belong to no document. The server procedure fills two
// work tables of the dialog's connection from the two lists the dialog
// writes; the writer walks them with the customer and the note of each row
// joined in.
#include "zarn/reports/OrderReports.h"

#include "zarn/common/Messages.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reports/ProgressPackage.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

namespace zarn::reports {

// The unit's own names (the units share one unity build).
namespace uDebtorsRpt2 {

using enum TAlignment;

// The message of a procedure that failed with a code of its own.
constexpr int kErrorCodeMessage = 6591;
// Equals the width of the Notes column, the last one in the list of TRpt. MakeReport cuts a note
// into pieces of this length, so the two have to change together.
constexpr int kNoteWidth = 35;

// The position of a caption is its meaning: entry 1 goes to the procedure as ZeroBal, entry 2 as
// AllUn, and entry 3 makes the writer print whole notes. The tick string, the defaults and the
// check box indexes all count on this order.
const QStringList kOptionItems{QStringLiteral("Unapplied Cust Pmts"), QStringLiteral("Zero Bal Posted Invs"),
                               QStringLiteral("All Unposted Invoices"), QStringLiteral("All Notes Lines")};

// Invoice total, payments, unapplied, debits, credits.
struct TTotal {
    // The figures are kept by position, in the order of the report's columns, so adding and
    // printing can loop over them.
    db::Money v[5];
    void Clear() { *this = {}; }
    void Add(const TTotal &o)
    {
        for (int i = 0; i < 5; ++i)
            v[i] += o.v[i];
    }
    // What is still owed: invoices and debits raise it, while payments, unapplied money and
    // credits lower it. With 100 invoiced, 30 paid, 5 unapplied, 10 debited and 20 credited it is
    // 100 + 10 - (30 + 5 + 20) = 55. It is worked out on request and not stored, so a total line's
    // balance follows from its own summed figures.
    db::Money Balance() const { return v[0] + v[3] - (v[1] + v[2] + v[4]); }
};

// The names stand in the order of TTotal's array; swapping two would print figures under the wrong
// heading and could turn their sign in Balance. Both work tables have these five columns, so the
// function serves assigned and unassigned rows alike. Amounts are read as floating point and
// turned into Money at once, so the adding is done in Money.
TTotal rowTotal(db::Query &q)
{
    TTotal t;
    const char *const names[] = {"IN", "PA", "UN", "DR", "CR"};
    for (int i = 0; i < 5; ++i)
        t.v[i] = db::Money::fromDouble(q[QLatin1String(names[i])].asFloat());
    return t;
}

QString address(db::Query &q)
{
    // As the old lookup joined them: an empty second line after a first
    // leaves two blanks before the city.
    QString a = q[QStringLiteral("ADDR1")].asString().trimmed();
    // An empty first line gives way to the second without a blank in front, and the city is joined
    // by the same rule, so an address with nothing but a city prints as the city alone.
    a = a.trimmed().isEmpty() ? q[QStringLiteral("ADDR2")].asString().trimmed()
                              : a + QLatin1Char(' ') + q[QStringLiteral("ADDR2")].asString().trimmed();
    a = a.trimmed().isEmpty() ? q[QStringLiteral("CITY")].asString().trimmed()
                              : a + QLatin1Char(' ') + q[QStringLiteral("CITY")].asString().trimmed();
    return a;
}

// Needs a finished build, since it reads the work tables whose names the dialog holds. Fifteen
// columns are described by parallel lists, and rowTexts must return as many cells. The type and
// address widths add up to 26 whatever CodeWidth gives: if it returned 3, the address would get 25
// - (3 - 1) = 23.
class TRpt : public TUnitRpt {
public:
    TRpt()
        : TUnitRpt(QStringLiteral("Salesperson Debtors Report"),
                   // The customer ID is as wide as its heading; the total label spans it.
                   // The type column holds a letter of the document type; the
                   // address, which wraps, gives up the room that takes, so the
                   // report stays as wide as a landscape page holds at 7 points.
                   {{TKvoReport::CodeWidth(1), 8, 1, 8, 25, quint8(25 - (TKvoReport::CodeWidth(1) - 1)), 9, 12, 12, 12, 12,
                     12, 12, 12, 35},
                    {taCenter, taRightJustify, taCenter, taRightJustify, taLeftJustify, taLeftJustify, taLeftJustify,
                     taRightJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify,
                     taRightJustify, taLeftJustify},
                    {QStringLiteral("T"), QStringLiteral("Invoice #"), QStringLiteral("P"), QStringLiteral("Cust ID #"),
                     QStringLiteral("Company"), QStringLiteral("Address"), QStringLiteral("Phone #"),
                     QStringLiteral("Inv Total"), QStringLiteral("Payments"), QStringLiteral("Unapplied"),
                     QStringLiteral("Debits"), QStringLiteral("Credits"), QStringLiteral("Balance"),
                     QStringLiteral("Aging"), QStringLiteral("Notes")},
                    QStringLiteral("===============")},
                   TKvoReportOrientation::roLandscape)
    {
    }

protected:
    bool MakeReport() override
    {
        auto &form = Dialog<TfrmDebtorsRpt2>();
        // Has to be set before the first line of figures, because rowTexts and TotalLine both
        // format their amounts with it.
        fmt_ = form.PriceFormat;
        // Its destructor fills out the last page and ends the wait notice however the method is
        // left: by the early return when nothing is unassigned, by the normal end or by an
        // exception.
        struct Finally {
            TRpt &r;
            ~Finally()
            {
                r.FillOut();
                r.PleaseWaitEnd();
            }
        } finally{*this};
        PleaseWait(LoadZarnResString(5001));
        const bool allNotes = form.rptOptions->CheckBox(3)->isChecked();
        // Read once, so that all rows are aged to the same day even if the run passes midnight.
        const QDate today = QDate::currentDate();
        // A row is added to group alone; group is added to running when it closes. Adding rows to
        // both would count them twice.
        TTotal group, running;

        // The outer joins keep a row whose customer or note is missing. A note is matched on
        // number and document type together, so documents of different types that share a number
        // do not pick up each other's notes. Sorting by salesman first is essential, as the loop
        // closes a group when the name changes. The table name is put in as text because SQL
        // parameters can stand only for values.
        db::Query assigned(form.Connection,
                           QStringLiteral("SELECT A.*, C.COMPANY, C.PHONE, C.ADDR1, C.ADDR2, C.CITY, N.COMMENTS "
                                          "FROM %1 A LEFT OUTER JOIN CUST C ON C.ID = A.ID "
                                          "LEFT OUTER JOIN OENOTE N ON N.NUMBER = A.INVNO AND N.TYPE = A.OEDT "
                                          "ORDER BY A.SALESMAN, A.ID, A.INVNO")
                               .arg(form.tblAssigned_));
        assigned.open();
        // Remembered now because the loop runs the query to its end, after which eof no longer
        // tells whether there were rows at all.
        const bool hadAssigned = !assigned.eof();
        QString salesperson;
        if (hadAssigned) {
            salesperson = assigned[QStringLiteral("SALESMAN")].asString();
            AddLine(QStringLiteral("Salesperson : ") + salesperson.trimmed());
            AddLine(QString());
        }
        while (!assigned.eof()) {
            // All values of the row are taken before next is called further down, since after that
            // the query stands on the following row.
            const QString note = assigned[QStringLiteral("COMMENTS")].asString();
            const bool posted = assigned[QStringLiteral("POSTED")].asBoolean();
            const TTotal t = rowTotal(assigned);
            const QDate date = assigned[QStringLiteral("DATE")].asDate();
            // Days from the document's date to today, so one dated 30 days ago shows 30. The cell
            // stays empty for an unposted document or one without a valid date.
            const QString aging = posted && date.isValid() ? QString::number(date.daysTo(today)) : QString();
            Row(rowTexts(assigned[QStringLiteral("OEDT")].asString(), posted ? QStringLiteral("*") : QString(), assigned,
                         t, aging, note.left(kNoteWidth)));
            // The main row already holds the first 35 characters. A note of 80 prints 35 there,
            // then 35 and 10 on rows of their own; without the option the rest is left out.
            if (allNotes)
                for (qsizetype at = kNoteWidth; at < note.size(); at += kNoteWidth)
                    Row({{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, note.mid(at, kNoteWidth)});
            // The figures go into the group before the query moves on, so the last row of a
            // salesperson is part of the total printed below.
            group.Add(t);
            assigned.next();
            // Lets waiting window events through between rows, so the application can still
            // repaint during a long report.
            QCoreApplication::processEvents();
            // The name is compared untrimmed, just as it was stored; trimming is left to the
            // printing. The end of the data also closes a group, otherwise the last salesperson
            // would get no total.
            if (!assigned.eof() && assigned[QStringLiteral("SALESMAN")].asString() == salesperson)
                continue;
            // Two salespeople with balances of 100 and 250 leave running at 350, which is what the
            // assigned totals print after the last group.
            running.Add(group);
            AddSeparators(totalWidths(), QStringLiteral(" ------"));
            TotalLine(QStringLiteral("Total for : ") + salesperson.trimmed(), group);
            if (assigned.eof()) {
                AddLine(QString());
                AddSeparators(totalWidths(), QStringLiteral(" ======"));
                TotalLine(QStringLiteral("Assigned Totals"), running);
            } else {
                FillOut();
                // Cleared only after the total line has been printed and the figures have gone
                // into running; the next salesperson then starts from zero.
                group.Clear();
                salesperson = assigned[QStringLiteral("SALESMAN")].asString();
                AddLine(QStringLiteral("Salesperson : ") + salesperson.trimmed());
                AddLine(QString());
            }
        }

        db::Query unassigned(form.Connection,
                             QStringLiteral("SELECT U.*, C.COMPANY, C.PHONE, C.ADDR1, C.ADDR2, C.CITY "
                                            "FROM %1 U LEFT OUTER JOIN CUST C ON C.ID = U.ID ORDER BY U.ID, U.INVNO")
                                 .arg(form.tblUnAssigned_));
        unassigned.open();
        // With nothing unassigned the report ends at the assigned totals and prints no grand
        // total, which would only repeat them.
        if (unassigned.eof())
            return true;
        // Skipped when there were no assigned rows, as there is then no earlier page to fill out.
        if (hadAssigned)
            FillOut();
        // After the loop above, group still holds the last salesperson's figures, which would
        // otherwise be counted among the unassigned.
        group.Clear();
        AddLine(QStringLiteral("Unassigned."));
        AddLine(QString());
        // Type, posted mark, aging and note are passed as empty strings because the table of
        // unassigned items has no columns for them.
        for (; !unassigned.eof(); unassigned.next()) {
            const TTotal t = rowTotal(unassigned);
            Row(rowTexts(QString(), QString(), unassigned, t, QString(), QString()));
            group.Add(t);
            QCoreApplication::processEvents();
        }
        // Running now holds assigned and unassigned together, the basis of the grand total; group
        // still holds the unassigned part for its own line.
        running.Add(group);
        AddSeparators(totalWidths(), QStringLiteral(" ======"));
        TotalLine(QStringLiteral("Unassigned Totals"), group);
        AddLine(QString());
        AddSeparators(totalWidths(), QStringLiteral(" ======"));
        TotalLine(QStringLiteral("Grand Total"), running);
        return true;
    }

private:
    // The caption spans the columns before the figures.
    TWidths totalWidths() const
    {
        // Seven widths: the label over the first seven report columns, then the five figures and
        // the balance. They line up with the detail rows only while the figure columns stay 12
        // wide. The separator strings passed along with them have seven characters as well, a
        // blank for the label and a rule for the others.
        return {quint8(CalcWidth(Columns.Widths.mid(0, 7))), 12, 12, 12, 12, 12, 12};
    }

    // Returns the cells in column order: seven of text, five figures, then balance, aging and
    // note, which makes fifteen. The caller supplies whatever differs between the two tables, so
    // this method reads only columns that both queries return.
    QStringList rowTexts(const QString &type, const QString &posted, db::Query &q, const TTotal &t,
                         const QString &aging, const QString &note) const
    {
        const TTotal shown = t;
        QStringList texts{type,
                          q[QStringLiteral("INVNO")].asString().trimmed(),
                          posted,
                          q[QStringLiteral("ID")].asString().trimmed(),
                          q[QStringLiteral("COMPANY")].asString().trimmed(),
                          address(q),
                          q[QStringLiteral("PHONE")].asString().trimmed()};
        // Inv Total, Payments, Unapplied, Debits, Credits, Balance.
        for (int i = 0; i < 5; ++i)
            texts << MoneyText(shown.v[i], fmt_);
        texts << MoneyText(t.Balance(), fmt_) << aging << note;
        return texts;
    }

    // Gives one label and six amounts for the seven widths of totalWidths; a figure added to
    // TTotal would need a place in both.
    void TotalLine(const QString &label, const TTotal &t)
    {
        QStringList texts{label};
        for (int i = 0; i < 5; ++i)
            texts << MoneyText(t.v[i], fmt_);
        texts << MoneyText(t.Balance(), fmt_);
        AddCols(totalWidths(), {taLeftJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify,
                               taRightJustify, taRightJustify},
                texts);
    }

    QString fmt_;
};

TKvoADSRptAllListBox *listBox(QWidget *parent, const QString &name)
{
    return NewReportAllList(parent, name);
}

// Used for the list under each posted status and for the standalone one, so all of them start with
// the same ticks. It sets name and caption itself because the items reach it without them.
TDefaultItemCheckList &addOptionDefaults(TDefaultItemCheckList &list)
{
    list.Name = QStringLiteral("rptOptions");
    list.Caption = QStringLiteral("Include Options");
    list.Add(kOptionItems[0], true);
    list.Add(kOptionItems[1], false);
    list.Add(kOptionItems[2], true);
    list.Add(kOptionItems[3], false);
    return list;
}

} // namespace uDebtorsRpt2

using namespace uDebtorsRpt2;

TfrmDebtorsRpt2::TfrmDebtorsRpt2(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TZarnReportUnit(std::move(connection), owner, userName)
{
    setWindowTitle(QStringLiteral("Salespersons Debtors Report"));
    setObjectName(QStringLiteral("frmDebtorsRpt2"));
    rptPosted = new TKvoRptRadioGroup(pnlForm);
    rptPosted->setObjectName(QStringLiteral("rptPosted"));
    rptPosted->setTitle(QStringLiteral("Posted Status"));
    rptPosted->DisplayLabel = QStringLiteral("Posted Status");
    rptPosted->SetItems({QStringLiteral("All"), QStringLiteral("Posted"), QStringLiteral("Unposted")});
    rptPosted->SetItemIndex(0);
    // Attached after the first index has been set: the handler works on rptOptions, which is
    // created only below.
    rptPosted->OnClick = [this](QObject *) { rptPostedClick(); };
    AddControl(rptPosted);

    rptOptions = new TKvoRptCheckGroup(pnlForm);
    rptOptions->setObjectName(QStringLiteral("rptOptions"));
    rptOptions->setTitle(QStringLiteral("Include Options"));
    rptOptions->DisplayLabel = QStringLiteral("Options");
    rptOptions->SetItems(kOptionItems);
    // One digit for an option in list order, the same ticks that addOptionDefaults sets: first and
    // third on, second and fourth off.
    rptOptions->LoadTicks(QStringLiteral("1010"));
    AddControl(rptOptions);

    rptSalesPerson = listBox(pnlForm, QStringLiteral("rptSalesPerson"));
    rptSalesPerson->SetSQL({QStringLiteral("SELECT S.SALESMAN, S.DEPARTMENT, S.TITLE"), QStringLiteral("FROM SALESMEN S"),
                            QStringLiteral("WHERE ((S.DISCONTD = FALSE) OR (S.DISCONTD IS NULL))")});
    rptSalesPerson->SetKeyField(QStringLiteral("SALESMAN"));
    rptSalesPerson->SetDescField(QStringLiteral("SALESMAN"));
    // Searching and sorting work on the statement, so these fields carry the table alias; the
    // display fields name result columns and go without it.
    rptSalesPerson->FindByFields.Add(QStringLiteral("S.SALESMAN"), LoadZarnResString(3025));
    rptSalesPerson->FindByFields.Add(QStringLiteral("S.DEPARTMENT"), LoadZarnResString(3019));
    rptSalesPerson->OrderByFields.Add(QStringLiteral("S.SALESMAN"), LoadZarnResString(3025));
    rptSalesPerson->OrderByFields.Add(QStringLiteral("S.DEPARTMENT"), LoadZarnResString(3019));
    rptSalesPerson->DisplayFields.Add(QStringLiteral("SALESMAN"), LoadZarnResString(3082));
    rptSalesPerson->DisplayFields.Add(QStringLiteral("DEPARTMENT"), LoadZarnResString(3019));
    rptSalesPerson->DisplayFields.Add(QStringLiteral("TITLE"), LoadZarnResString(3020));
    rptSalesPerson->setTitle(LoadZarnResString(59));
    rptSalesPerson->SetAllCaption(LoadZarnResString(59));
    rptSalesPerson->PickCaption = LoadZarnResString(59);
    rptSalesPerson->DisplayLabel = LoadZarnResString(344);
    AddControl(rptSalesPerson);

    rptTerms = listBox(pnlForm, QStringLiteral("rptTerms"));
    // DESC is an SQL keyword, so the column needs its brackets in the statement, though not as the
    // key field of the result.
    rptTerms->SetSQL({QStringLiteral("SELECT T.[DESC]"), QStringLiteral("FROM TERMS T")});
    rptTerms->SetKeyField(QStringLiteral("DESC"));
    rptTerms->SetDescField(QStringLiteral("DESC"));
    rptTerms->FindByFields.Add(QStringLiteral("T.[DESC]"), LoadZarnResString(3007));
    rptTerms->OrderByFields.Add(QStringLiteral("T.[DESC]"), LoadZarnResString(3007));
    rptTerms->DisplayFields.Add(QStringLiteral("DESC"), LoadZarnResString(3007));
    rptTerms->setTitle(LoadZarnResString(67));
    rptTerms->SetAllCaption(LoadZarnResString(67));
    rptTerms->PickCaption = LoadZarnResString(67);
    rptTerms->DisplayLabel = LoadZarnResString(67);
    AddControl(rptTerms);

    // Both handlers are attached once both lists exist, because SetOK looks at the two together
    // whichever one has changed.
    rptSalesPerson->OnChange = [this](QObject *) { SetOK(); };
    rptTerms->OnChange = [this](QObject *) { SetOK(); };
    FinishLayout();
    SetOK();
}

TfrmDebtorsRpt2::~TfrmDebtorsRpt2()
{
    DropTables();
}

// Runs before a new build and when the dialog is destroyed. A name is cleared once handled, so a
// repeated call finds nothing left to do.
void TfrmDebtorsRpt2::DropTables()
{
    for (QString *table : {&tblAssigned_, &tblUnAssigned_, &tblSalesTemp_, &tblTermsTemp_})
        if (!table->isEmpty()) {
            // Errors are ignored because a name can be set before its table exists, for instance
            // when an earlier CREATE has failed.
            if (Connection && Connection->isOpen())
                Connection->executeIgnoringError(QStringLiteral("DROP TABLE %1").arg(*table));
            table->clear();
        }
}

void TfrmDebtorsRpt2::GetReportDefaults(TDefaultList &defaults)
{
    defaults.Clear();
    auto &posted = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptPosted"), QStringLiteral("Posted Status"));
    posted.SetLines({QStringLiteral("All"), QStringLiteral("Posted"), QStringLiteral("Unposted")});
    posted.ItemIndex = 0;
    // Each posted status carries its own copy of the option list, so that the entry which makes no
    // sense for it can be hidden, the same ones that rptPostedClick hides in the dialog.
    for (int choice = 0; choice <= 2; ++choice) {
        TRGOption &option = posted.Options.List(posted.Options.New(choice));
        auto item = std::make_unique<TOptionalItem>();
        item->SetMode(TOptionalMode::omStates);
        auto &checks = addOptionDefaults(item->DataAs<TOptionalDataProperties>().SetItemClass<TDefaultItemCheckList>());
        // Posted hides the entry for unposted invoices, index 2; Unposted hides the one for posted
        // invoices with a zero balance, index 1.
        if (choice == 1)
            checks.List(2).Visible = false;
        if (choice == 2)
            checks.List(1).Visible = false;
        // The item is handed over last, after its entries have been adjusted, because the local
        // pointer is empty once it has been moved.
        option.Optionals.Add(std::move(item));
    }
    // Builds a pick list entry from one set of fields, with the key doubling as the description
    // and All ticked at the start.
    const auto pick = [&defaults](const char *name, int caption, const QString &sql, const char *key,
                                  const QList<std::pair<QString, int>> &fields) {
        auto &p = defaults.Add<TDefaultItemAllPick>(QLatin1String(name), LoadZarnResString(caption));
        p.SQL = sql;
        p.AllChecked = true;
        p.AllCaption = LoadZarnResString(caption);
        p.KeyField = QLatin1String(key);
        p.DescriptioField = QLatin1String(key);
        for (const auto &[field, text] : fields) {
            // Cuts a statement field down to its result column: T.[Desc] loses everything up to
            // the last dot and then its brackets, which leaves Desc. A name without a dot or
            // brackets passes through unchanged.
            const QString column = field.section(QLatin1Char('.'), -1).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            p.FindByFields.Add(field, LoadZarnResString(text));
            p.OrderByFields.Add(field, LoadZarnResString(text));
            p.DisplayFields.Add(column, LoadZarnResString(text));
        }
        p.PickOrderIndex = 0;
        p.PickFindIndex = 0;
    };
    pick("rptSalesPerson", 59,
         QStringLiteral("SELECT S.SALESMAN, S.DEPARTMENT, S.TITLE FROM SALESMEN S WHERE ((S.DISCONTD = FALSE) OR "
                        "(S.DISCONTD IS NULL))"),
         "SalesMan",
         {{QStringLiteral("S.SalesMan"), 3018}, {QStringLiteral("S.Department"), 3019}, {QStringLiteral("S.Title"), 3020}});
    pick("rptTerms", 67, QStringLiteral("SELECT T.[DESC] FROM TERMS T"), "Desc", {{QStringLiteral("T.[Desc]"), 3007}});
    // The empty name and caption are placeholders that addOptionDefaults fills in.
    addOptionDefaults(defaults.Add<TDefaultItemCheckList>(QString(), QString()));
}

void TfrmDebtorsRpt2::rptPostedClick()
{
    // A hidden entry keeps its tick and is still passed on.
    const int i = rptPosted->ItemIndex();
    // Index 1 is Posted and 2 is Unposted, so All leaves both entries in view, and going back to
    // it shows a hidden one again.
    rptOptions->CheckBox(1)->setVisible(i != 2);
    rptOptions->CheckBox(2)->setVisible(i != 1);
}

void TfrmDebtorsRpt2::LoadFromOptions(const TOptionList &options)
{
    TZarnReportUnit::LoadFromOptions(options);
    // Brings the visible options and the OK button into line with the loaded values, whether or
    // not loading them set off the controls' own handlers.
    rptPostedClick();
    SetOK();
}

void TfrmDebtorsRpt2::SetOK()
{
    // A list is usable with All ticked or at least one pick. BuildData leaves the selection table
    // empty to mean everyone, so a list with neither must not get through, or no choice would be
    // read as all.
    const auto usable = [](const TKvoADSRptAllListBox &l) { return l.GetAllChecked() || l.GetCount() > 0; };
    pnlButtons->SetOK(usable(*rptSalesPerson) && usable(*rptTerms));
}

void TfrmDebtorsRpt2::bbnOKClick()
{
    // Checks the button's state again, so a call that does not come from a click on the enabled
    // button cannot start a build either.
    if (!pnlButtons->OKEnabled())
        return;
    // The dialog goes away while the procedure runs; ShowModal answers when
    // it has ended.
    BuildData();
    QDialog::done(QDialog::Accepted);
}

// The base result is not used, as it says only how the window was closed; the answer depends on
// how the build ended.
int TfrmDebtorsRpt2::ShowModal()
{
    TZarnReportUnit::ShowModal();
    // ThreadDone clears building_, and until then this loop handles events so that the program
    // stays alive on screen. Shutdown of the application ends the wait as well.
    while (building_ && !QCoreApplication::closingDown())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // A build cut short by shutdown and a failed one both count as rejected. In a dialog that has
    // never run BuildData the table name is still empty, so closing it without OK ends here too.
    if (building_ || BuildFailed || tblAssigned_.isEmpty())
        return QDialog::Rejected;
    return QDialog::Accepted;
}

// Prepares everything the procedure needs and then only starts it: the method returns while the
// thread is at work, and callers wait for building_ to become false before they use the tables.
void TfrmDebtorsRpt2::BuildData()
{
    DropTables();
    BuildFailed = false;
    BuildError.clear();
    // All four names are noted before the first CREATE, so if one of the statements fails,
    // DropTables still knows what to remove.
    tblAssigned_ = GetNextTemp();
    tblUnAssigned_ = GetNextTemp();
    tblSalesTemp_ = GetNextTemp();
    tblTermsTemp_ = GetNextTemp();
    // DATE and IN are SQL words and need brackets. The five money columns must keep the names that
    // rowTotal asks for, here and in the unassigned table.
    Connection->execute(QStringLiteral("CREATE TABLE %1 (ID Char(6), [DATE] Date, OEDT Char(1), INVNO Char(8), [IN] Money, "
                                       "PA Money, CR Money, DR Money, POSTED Logical, TERMS Char(35), SALESMAN Char(30), "
                                       "UN Money)")
                            .arg(tblAssigned_));
    Connection->execute(QStringLiteral("CREATE TABLE %1 (ID Char(6), UN Money, DR Money, [IN] Money, INVNO Char(8), "
                                       "PA Money, CR Money)")
                            .arg(tblUnAssigned_));
    Connection->execute(QStringLiteral("CREATE TABLE %1 (SalesPerson Char(30))").arg(tblSalesTemp_));
    Connection->execute(QStringLiteral("CREATE TABLE %1 (Terms Char(35))").arg(tblTermsTemp_));
    const auto fill = [this](const TKvoADSRptAllListBox &list, const QString &table, const char *column) {
        if (list.GetAllChecked())
            return; // empty: every one
        // The picked key is bound as a value, so quotes in a name do no harm; table and column are
        // fixed names and go in as text. The two selection tables differ only in their single
        // column, which is why one helper fills both.
        for (int i = 0; i < list.GetCount(); ++i)
            Connection->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (:K)").arg(table, QLatin1String(column)),
                                {{QStringLiteral("K"), list.GetKeyValue(i)}});
    };
    fill(*rptSalesPerson, tblSalesTemp_, "SalesPerson");
    fill(*rptTerms, tblTermsTemp_, "Terms");
    statement_ = QStringLiteral("EXECUTE PROCEDURE OEDebtorsReport(:Assigned, :UnAssigned, :Sales, :Terms, :What, "
                                ":ZeroBal, :AllUn)");
    // The tables are passed by name. What is the index of the posted status: 0 for all, 1 for
    // posted, 2 for unposted.
    params_ = {{QStringLiteral("Assigned"), tblAssigned_},
               {QStringLiteral("UnAssigned"), tblUnAssigned_},
               {QStringLiteral("Sales"), tblSalesTemp_},
               {QStringLiteral("Terms"), tblTermsTemp_},
               {QStringLiteral("What"), rptPosted->ItemIndex()},
               {QStringLiteral("ZeroBal"), rptOptions->CheckBox(1)->isChecked()},
               {QStringLiteral("AllUn"), rptOptions->CheckBox(2)->isChecked()}};
    // On the dialog's own connection, so that the procedure sees its
    // temporary tables.
    auto *thread = new TProgressThread(statement_, params_, Connection, false);
    // Both handlers have to be in place before Resume, or a procedure that fails or ends quickly
    // could go unreported.
    thread->OnError = [this](TProgressThread &t) { ThreadError(t); };
    thread->OnTerminate = [this](TProgressThread &) { ThreadDone(); };
    // Set before the thread starts. Set afterwards, it could overwrite the false of a thread that
    // had already finished, and the waiting loops would not end.
    building_ = true;
    thread->Resume();
}

// Records the failure but leaves building_ alone; the wait ends in ThreadDone.
void TfrmDebtorsRpt2::ThreadError(TProgressThread &thread)
{
    BuildFailed = true;
    // A nonzero code means the procedure reported an error of its own, which is worked into a
    // numbered message; otherwise the plain text is used and the box gets -1 in place of a message
    // number.
    const bool coded = thread.ErrorCode() != 0;
    BuildError = coded ? FormatZarnMessage(kErrorCodeMessage, {thread.ErrorCode(), thread.ErrorText()})
                       : thread.ErrorText();
    // Unattended, the caller gets the text instead of a box nobody sees.
    if (!Unattended)
        ui::prompter().message(ui::MessageKind::Error, coded ? kErrorCodeMessage : -1, BuildError);
}

void TfrmDebtorsRpt2::ThreadDone()
{
    // The selection tables have served their purpose once the procedure has ended. The two result
    // tables stay, because the writer has yet to read them; DropTables removes those.
    for (QString *table : {&tblSalesTemp_, &tblTermsTemp_})
        if (!table->isEmpty()) {
            Connection->executeIgnoringError(QStringLiteral("DROP TABLE %1").arg(*table));
            table->clear();
        }
    // Comes last, so that whoever is waiting goes on only after the selection tables have been
    // dropped from the shared connection.
    building_ = false;
}

// Makes the report without showing the dialog: options are loaded, the tables are built, and the
// writer runs only if the build succeeded. The text and the result code describe the outcome to
// the caller.
TReportResults TfrmDebtorsRpt2::RunReport(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                          const TOptionList &options, const TDirectEmailInfo &emailInfo,
                                          QString &errorText)
{
    errorText.clear();
    auto form = Create<TfrmDebtorsRpt2>(std::move(connection), owner, userName);
    // Must be set before the build starts, since ThreadError checks it to decide whether to open a
    // message box that nobody would be there to close.
    form->Unattended = true;
    TKvoReport_Package &report = form->Writer();
    report.SetSilentEmail(true);
    report.SetEmailInfo(emailInfo);
    form->LoadFromOptions(options);
    form->BuildData();
    // The same wait as in ShowModal, needed here because BuildData returns at once and the tables
    // are not yet filled.
    while (form->building_ && !QCoreApplication::closingDown())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // After a failed build the text comes from ThreadError. If shutdown ended the wait, BuildError
    // can still be empty, so the result code and not the text tells failure from success.
    if (form->building_ || form->BuildFailed) {
        errorText = form->BuildError;
        return TReportResults::rrErrorMaking;
    }
    report.RunReportB();
    errorText = report.ErrorText;
    return report.Result;
}

std::unique_ptr<TKvoReport_Package> TfrmDebtorsRpt2::GetReportClass()
{
    return std::make_unique<uDebtorsRpt2::TRpt>();
}

} // namespace zarn::reports
