// The set-up members with rules about the people they name: item classes
// (the contractor who installs them, main or secondary products, the RRP
// addition) and sales people (commission format, the log-on user whose
// entity and inactive flag they take).
#include "zarn/ad/SetupDialogs.h"
#include "zarn/ad/SetupEditor.h"
#include "zarn/ad/SetupParts.h"
#include "zarn/ad/SetupWindows.h"

#include "zarn/base/Print.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

QString pm(const char *t) { return QLatin1String(t); }

// A caption comes either from a numbered label or from fixed text: callers below pass 3145 with no
// text, or 0 with "Title :".
TSetupField peopleField(const char *name, int label, const char *fixed = "", bool shown = true)
{
    return TSetupField{QLatin1String(name), label, QLatin1String(fixed), shown, false};
}

// Holds the field handlers and the amount check. The registration below creates the derived
// TItemClassRequired, which adds the missing-value list and the duplicate test.
class TItemClassRules : public TSetupRules {
public:
    void opened(TfrmSetupEditor &ed) override
    {
        db::Table &t = ed.table();
        db::Connection *con = &ed.connection();
        db::Field &vendor = t.fieldByName(pm("VENDOR"));
        // Typed codes are trimmed, upper-cased and padded on the left to six characters, so "ab12"
        // is stored as "  AB12". Longer codes keep their full length, and blank input becomes null
        // rather than an empty string.
        vendor.onSetText = [](db::Field &f, const QString &typed) {
            const QString v = typed.trimmed().toUpper();
            if (v.isEmpty())
                f.clear();
            else
                f.setValue(v.rightJustified(6, QLatin1Char(' ')));
        };
        // The handler captures a plain pointer, so the editor's connection must outlive the
        // table's use of it.
        vendor.onValidate = [con](db::Field &f) {
            // A blank vendor passes, because an item class need not name an installer.
            if (f.asString().trimmed().isEmpty())
                return;
            // The tests below read the row by position, so the column order here must stay
            // InActive, SERVICE, CONTRACTOR.
            const QVariantList v = con->row(pm("SELECT InActive, SERVICE, CONTRACTOR FROM VEND WHERE ID = :V"),
                                            {{pm("V"), f.asString()}});
            // An empty row means no such vendor. This test has to come first, since the next ones
            // index into the row.
            if (v.isEmpty())
                throw EZarnException(6006, {45});
            if (v[0].toBool())
                throw EZarnException(6564);
            if (v[1].toBool())
                throw EZarnException(6110);
            if (!v[2].toBool())
                throw EZarnException(6332, {29, 45});
        };
        // Main and secondary product exclude each other.
        const auto exclusive = [](const char *other) {
            // Ticking one flag unticks the other; unticking does nothing. If clearing the other
            // flag runs its own handler, that handler finds its field false and stops, so the two
            // cannot bounce back and forth. The name is captured as a bare pointer, which is sound
            // only because string literals are passed in.
            return [other](db::Field &f) {
                if (f.asBoolean() && f.dataSet().fieldByName(QLatin1String(other)).asBoolean())
                    f.dataSet().fieldByName(QLatin1String(other)).setValue(false);
            };
        };
        t.fieldByName(pm("MAINPROD")).onChange = exclusive("SECPROD");
        t.fieldByName(pm("SECPROD")).onChange = exclusive("MAINPROD");
        db::Field &kind = t.fieldByName(pm("RRPType"));
        // The stored number is shown as a word: 1 is Dollar, 0 is Percentage. Null and any other
        // number show as blank.
        kind.onGetText = [](const db::Field &f) {
            if (f.isNull())
                return QString();
            return f.asInteger() == 1 ? pm("Dollar") : f.asInteger() == 0 ? pm("Percentage") : QString();
        };
        // The reverse of the text handler above. "dollar" in any case, or "1", stores 1; blank
        // stores null; any other text stores 0, so "Percentage" is never compared by name.
        kind.onSetText = [](db::Field &f, const QString &typed) {
            const QString t = typed.trimmed();
            if (t.isEmpty())
                f.clear();
            else
                f.setValue(t.compare(pm("Dollar"), Qt::CaseInsensitive) == 0 || t == pm("1") ? 1 : 0);
        };
    }
    void check(TfrmSetupEditor &, db::DataSet &ds) override
    {
        // The addition is kept only while it is used.
        if (!ds.fieldByName(pm("UseRRP")).asBoolean()) {
            // Both values go before the sign test below, so a negative amount left over from an
            // unused addition does not block the store.
            ds.fieldByName(pm("RRPAmt")).clear();
            ds.fieldByName(pm("RRPType")).clear();
        }
        if (ds.fieldByName(pm("RRPAmt")).asFloat() < 0)
            throw EZarnException(pm("Please enter a RRP Amount greater then zero."));
    }
};

// The class's own missing values join the frame's required ones in one
// list; the negative amount is refused before the duplicate class.
class TItemClassRequired : public TItemClassRules {
public:
    // Adds to the caller's list instead of throwing, so these gaps are reported together with the
    // others. With the addition switched on and both values absent, it appends "\rRRP Amount,\rRRP
    // Type,". A zero amount counts as missing, while type 0 is a valid Percentage.
    void missing(TfrmSetupEditor &, db::DataSet &ds, QString &list) override
    {
        if (!ds.fieldByName(pm("UseRRP")).asBoolean())
            return;
        const db::Field &amt = ds.fieldByName(pm("RRPAmt"));
        const db::Field &kind = ds.fieldByName(pm("RRPType"));
        if (amt.isNull() || amt.asFloat() == 0)
            list += pm("\rRRP Amount,");
        if (kind.isNull() || kind.asInteger() == -1)
            list += pm("\rRRP Type,");
    }
    void check(TfrmSetupEditor &ed, db::DataSet &ds) override
    {
        TItemClassRules::check(ed, ds);
        ed.CheckDuplicate(ds);
    }
    bool showDetails(TfrmSetupEditor &ed) override
    {
        ShowItemClassDetails(ed.table());
        return true;
    }
};

// "C?B?D?R?": the fixed letters at 1, 3, 5, 7, a column A to D after each.
void checkCommissionFormat(const QString &coms)
{
    // An empty format is allowed and means no commission columns were given.
    if (coms.isEmpty())
        return;
    if (coms.size() != 8)
        throw EZarnException(6065);
    static const QString fixed = pm("CBDR");
    // Even positions are matched against "CBDR" at i / 2, odd ones must lie in A to D. "CABBDCRD"
    // passes; "CABEDCRD" fails at i = 3 with 6064. The comparison is case-sensitive, so callers
    // must pass capitals.
    for (int i = 0; i < 8; ++i) {
        const QChar c = coms.at(i);
        if (i % 2 == 0 && c != fixed.at(i / 2))
            throw EZarnException(6063);
        if (i % 2 == 1 && (c < QLatin1Char('A') || c > QLatin1Char('D')))
            throw EZarnException(6064);
    }
}

// One object serves an editor through its whole life: the widgets and the user name remembered at
// the start of an edit carry over from one call to the next.
class TSalesPeopleRules : public TSetupRules {
public:
    void prepare(TfrmSetupEditor &ed) override
    {
        inactive_ = new QCheckBox(pm("Inactive"), ed.gbFind);
        inactive_->setObjectName(pm("ckbInactive"));
        ed.optionsRow()->addWidget(inactive_);
        TfrmSetupEditor *editor = &ed;
        // The editor is the context object, so the connection ends with it. Exceptions are stopped
        // here because they must not travel out of a slot into Qt's event loop.
        QObject::connect(inactive_, &QCheckBox::toggled, &ed, [editor] {
            try {
                editor->RefreshList();
            } catch (const std::exception &) {
            }
        });
    }
    void opened(TfrmSetupEditor &ed) override
    {
        db::Table &t = ed.table();
        db::Field &coms = t.fieldByName(pm("COMS"));
        // The backslashed letters are literals that remain in the text, so an untouched mask
        // arrives below as "C_B_D_R_".
        coms.editMask = pm("\\Cl\\Bl\\Dl\\Rl;1;_");
        coms.onSetText = [](db::Field &f, const QString &typed) {
            QString v = typed.toUpper();
            // The mask with no column letter is an empty format.
            if (QString(v).remove(QLatin1Char('_')).remove(QLatin1Char(' ')) == pm("CBDR"))
                v.clear();
            if (v.isEmpty())
                f.clear();
            else
                f.setValue(v);
        };
        coms.onValidate = [](db::Field &f) { checkCommissionFormat(f.asString()); };
        // The field handlers are set again on each opening, but the button is created once, or a
        // second opening would add another.
        if (!print_) {
            print_ = new QPushButton(LoadZarnResString(2009), ed.bbnHelp->parentWidget());
            print_->setObjectName(pm("bbnPrint"));
            if (auto *lay = qobject_cast<QVBoxLayout *>(ed.bbnHelp->parentWidget()->layout()))
                lay->insertWidget(lay->indexOf(ed.bbnHelp) + 1, print_);
            db::ConnectionPtr shared = ed.connectionPtr();
            QObject::connect(print_, &QPushButton::clicked, &ed, [shared] {
                RunShowingRefusal([shared] {
                    // Without a system module the listing runs as for a single account.
                    TSalesPersonListing report(shared, dmSys() && dmSys()->MultiAcct());
                    Print_bRun(report);
                });
            });
        }
        db::Connection *con = &ed.connection();
        t.fieldByName(pm("COSTCENTER")).onValidate = [con](db::Field &f) {
            // A blank cost centre is left to the required list, which names COSTCENTER.
            if (f.asString().trimmed().isEmpty())
                return;
            if (con->scalar(pm("SELECT COUNT(*) FROM CSTCTR WHERE CSTCTR = :C"), {{pm("C"), f.asString()}}).toLongLong() == 0)
                throw EZarnException(6006, {2});
        };
    }
    void listConditions(TfrmSetupEditor &, QStringList &lines, db::Params &params) override
    {
        if (inactive_ && inactive_->isChecked())
            return;
        // Null has to be accepted explicitly, because in SQL a comparison with null is not true
        // and such people would vanish from the list. The outer brackets keep the OR from
        // loosening the conditions before it.
        lines << pm("AND ((S.DISCONTD = :NOTINACTIVE) OR (S.DISCONTD IS NULL))");
        params.insert(pm("NOTINACTIVE"), false);
    }
    void newRecord(TfrmSetupEditor &, db::DataSet &ds) override
    {
        if (TdmSys *dm = dmSys())
            ds.fieldByName(pm("COSTCENTER")).setValue(dm->DefaultCostCentre());
        // A new record has no earlier user; isNew_ makes stored() copy the user's values whatever
        // the name is.
        userAtEdit_.clear();
        isNew_ = true;
    }
    void beforeEdit(TfrmSetupEditor &, db::DataSet &ds) override
    {
        // Remembered so that stored() can tell whether this edit changed the user.
        userAtEdit_ = ds.fieldByName(pm("UserName")).asString();
        isNew_ = false;
    }
    void stored(TfrmSetupEditor &ed, db::DataSet &ds) override
    {
        const QString user = ds.fieldByName(pm("UserName")).asString();
        // Changing only the title leaves ENTITY and DISCONTD as entered. A new record, or a switch
        // to another user, overwrites both, including an Inactive tick made by hand.
        if (!isNew_ && user == userAtEdit_)
            return;
        // Inside the store's unit: the user's entity and inactive flag.
        const db::Params p{{pm("S"), ds.fieldByName(pm("SALESMAN")).asString()}, {pm("U"), user}};
        // If NAMES has no such user, both subqueries yield null; the list then treats the person
        // as active.
        ed.connection().execute(pm("UPDATE SALESMEN SET ENTITY = (SELECT N.ENTITY FROM NAMES N WHERE N.USERNAME = :U), "
                                   "DISCONTD = (SELECT N.InActive FROM NAMES N WHERE N.USERNAME = :U) WHERE SALESMAN = :S"),
                                p);
    }
    // Throws for every record, so a delete is refused even if it is attempted despite canDelete
    // being false.
    void checkDelete(TfrmSetupEditor &, db::DataSet &) override { throw db::SilentAbort(); }
    bool showDetails(TfrmSetupEditor &ed) override
    {
        TfrmEditSlsDetails form(ui::dialogOwner(), ed.table());
        ui::prompter().runModal(form);
        return true;
    }

private:
    // Both widgets have Qt parents that delete them, so these are plain pointers and must not be
    // deleted here.
    QCheckBox *inactive_ = nullptr;
    QPushButton *print_ = nullptr;
    QString userAtEdit_;
    bool isNew_ = false;
};

} // namespace

// Gives code outside this unnamed namespace the same check as the COMS field.
void CheckSalesCommissionFormat(const QString &coms) { checkCommissionFormat(coms); }

// Appends one description per set-up screen. Each rules entry is a factory, so every call gets a
// fresh object and no state is shared between editors.
void AddPeopleMembers(std::vector<TSetupMember> &all)
{
    {
        TSetupMember m;
        m.form = "TfrmEditItemClass";
        m.routine = "ShowEditItemClass";
        m.kind = "EditItemClass";
        m.table = "ITEMCLASS";
        m.index = "PK_CLASS";
        m.keyField = "CLASS";
        m.keyColumn = "C.CLASS";
        m.select = {"C.CLASS", "C.CLASSDESC", "C.MAINPROD", "C.SECPROD"};
        m.from = "FROM ITEMCLASS C";
        m.gridColumns = {"CLASS", "CLASSDESC", "MAINPROD", "SECPROD"};
        // Sorting uses UPPER so that case does not affect the order; the searches name the bare
        // columns.
        m.orders = {{3145, "UPPER(C.CLASS)"}, {3007, "UPPER(C.CLASSDESC)"}};
        m.finds = {{3145, "C.CLASS"}, {3007, "C.CLASSDESC"}};
        m.captionText = 140;
        m.itemText = 57;
        m.fields = {peopleField("CLASS", 3145),
                    peopleField("CLASSDESC", 3007),
                    peopleField("VENDOR", 3158),
                    peopleField("MAINPROD", 3230),
                    peopleField("SECPROD", 3231),
                    peopleField("UseRRP", 0, "Use RRP Additions"),
                    peopleField("RRPAmt", 0, "Amount To Add :"),
                    peopleField("RRPType", 0, "Percentage or Dollar :")};
        // Only the unconditional fields belong here. The amount and type depend on UseRRP and are
        // reported by missing().
        m.required = {{"CLASS", 57}, {"CLASSDESC", 162}};
        m.duplicateArg = 57;
        m.duplicateCheck = false; // tested after the amount (the class's rules)
        m.references = QList<TSetupReference>{{"INVTEMPD", "CLASS", 395}, {"ITEM", "CLASS", 50}};
        m.rules = [] { return std::make_unique<TItemClassRequired>(); };
        all.push_back(m);
    }
    {
        TSetupMember m;
        m.form = "TfrmEditSls";
        m.routine = "OpenSalesPeople";
        m.kind = "EditSls";
        m.table = "SALESMEN";
        m.index = "PK_SALESMAN";
        m.keyField = "SALESMAN";
        m.keyColumn = "S.SALESMAN";
        m.select = {"S.SALESMAN", "S.DEPARTMENT", "S.DISCONTD"};
        // The alias S must stay, because listConditions() adds a condition on S.DISCONTD.
        m.from = "FROM SALESMEN S";
        m.gridColumns = {"SALESMAN", "DEPARTMENT", "DISCONTD"};
        m.orders = {{3025, "UPPER(S.SALESMAN)"}, {3019, "UPPER(S.DEPARTMENT)"}};
        m.finds = {{3025, "S.SALESMAN"}, {3019, "S.DEPARTMENT"}};
        m.fixedCaption = "Edit Sales People";
        m.fixedListCaption = "Sales People";
        m.captionText = 104;
        m.itemText = 104;
        // ENTITY is hidden because stored() fills it from the chosen user.
        m.fields = {peopleField("SALESMAN", 0, "Name :"),         peopleField("DEPARTMENT", 0, "Department :"),
                    peopleField("TITLE", 0, "Title :"),           peopleField("COMS", 0, "Commission :"),
                    peopleField("COSTCENTER", 0, "Cost Centre :"), peopleField("EXTENSION", 0, "Extension :"),
                    peopleField("EMAIL", 0, "Email :"),           peopleField("UserName", 0, "Zarn User :"),
                    peopleField("EarnsComm", 0, "Earns Comm. :"), peopleField("DISCONTD", 0, "Inactive :"),
                    peopleField("ENTITY", 0, "", false)};
        // UserName is required because stored() looks up the entity and inactive flag by it.
        m.required = {{"SALESMAN", 104}, {"COSTCENTER", 2}, {"UserName", 572}};
        m.duplicateArg = 104;
        m.canDelete = false;
        m.rules = [] { return std::make_unique<TSalesPeopleRules>(); };
        all.push_back(m);
    }
}

} // namespace zarn::ad
