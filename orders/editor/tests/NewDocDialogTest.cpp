// The new-document dialog: the kinds a user may create, the sources a kind
// offers, the checks OK makes and the documents it creates.

#include "NewDocFixture.h"

#include "zarn/common/ZarnException.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/NewInvDialog.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace zarn::orders::test {
namespace {

using ui::MessageKind;

// Keeps the order and the repeats of the records, so a comparison with a list checks which
// messages came, how many and in which order.
QList<int> numbersShown(const ui::ScriptedPrompter &p)
{
    QList<int> numbers;
    for (const ui::PromptRecord &r : p.records())
        numbers << r.number;
    return numbers;
}

TEST_F(NewDocTest, TheCreateChoicesFollowTheUsersAccessLevel)
{
    // The expected texts are listed in the order the dialog shows them, since the lists are
    // compared element by element.
    struct Case {
        QString user;
        QList<int> texts;
    } cases[] = {
        {QStringLiteral("CLERK"), {19, 11, 13, 15}},        // no Invoice, no Credit
        {QStringLiteral("BOSS"), {7, 19, 11, 17, 13, 15}},  // all six
    };
    for (const Case &c : cases) {
        // A new frame is made for each user, so the dialog is built under that user's access
        // level.
        makeFrame(c.user);
        TfrmNewInvDialog dialog(*frame, cust("TBUS"), *frame->dm);
        EXPECT_EQ(dialog.CreateTexts(), c.texts) << c.user.toStdString();
        EXPECT_EQ(dialog.CreateText(), c.texts.first()) << "without rights the first is chosen";
    }
}

TEST_F(NewDocTest, EachKindOffersItsSourcesAndTheMemberQuoteAsksForItsGroup)
{
    // Uses the default user, for whom all six kinds can be chosen below.
    makeFrame();
    TfrmNewInvDialog dialog(*frame, cust("TBUS"), *frame->dm);
    struct Case {
        int create;
        QList<int> sources;
        bool groupBox;
    } cases[] = {
        {7, {352, 7, 19, 353, 11, 17, 154, 13}, false},
        {19, {352, 7, 19, 11, 154, 13}, false},
        {11, {352, 7, 11, 154}, false},
        {17, {352, 7, 17}, false},
        {13, {352}, false},
        {15, {352, 7, 11, 154, 15}, true},
    };
    // One dialog serves all rows, so each step also tests that the sources of the kind before are
    // replaced. With 13 the list shrinks to scratch alone, and with 15 it grows again and the
    // group box appears.
    for (const Case &c : cases) {
        dialog.ChooseCreate(c.create);
        EXPECT_EQ(dialog.CreateFromTexts(), c.sources) << c.create;
        // Each change of kind falls back to source 352, scratch, which needs no document number;
        // so the source box is hidden in every row.
        EXPECT_EQ(dialog.CreateFromText(), 352) << c.create;
        EXPECT_EQ(dialog.GroupBoxShown(), c.groupBox) << c.create;
        EXPECT_FALSE(dialog.SourceBoxShown()) << c.create;
    }
}

TEST_F(NewDocTest, TheRightsPreselectTheirKind)
{
    makeFrame();
    // Set before the dialog is built, which reads them to choose its first kind. With these two,
    // 19 is chosen although 7 stands before it in the list.
    frame->rights = {45, 46};
    TfrmNewInvDialog dialog(*frame, cust("TBUS"), *frame->dm);
    EXPECT_EQ(dialog.CreateText(), 19);
    EXPECT_EQ(dialog.NewKind(), dtOrder);
}

TEST_F(NewDocTest, ATemplateSourceWhoseChoiceIsCancelledFallsBackToScratch)
{
    // An answer of -1 means that the template choice was cancelled. Any other value is the key of
    // the chosen template.
    struct Case {
        int answer;
        int source;
        TNewDocSource kind;
    } cases[] = {{-1, 352, TNewDocSource::Scratch}, {12, 154, TNewDocSource::Template}};
    for (const Case &c : cases) {
        // The hook runs inside ChooseCreateFrom, so it must be in place before that call. The
        // reference to c stays valid for the whole pass of the loop.
        EditorDialogAnswers().selectInvoiceTemplate = [&c] { return c.answer; };
        makeFrame();
        TfrmNewInvDialog dialog(*frame, cust("TBUS"), *frame->dm);
        dialog.ChooseCreate(11);
        dialog.ChooseCreateFrom(154);
        // After a cancel the dialog itself moves the choice from 154 back to 352, so OK cannot run
        // with a template source that has no template.
        EXPECT_EQ(dialog.CreateFromText(), c.source) << c.answer;
        EXPECT_EQ(dialog.SourceKind(), c.kind) << c.answer;
        EXPECT_EQ(dialog.TemplateKey(), c.answer);
        EXPECT_EQ(IsTemplateMode(), c.answer != -1) << "template mode stays on only for a chosen template";
    }
}

TEST_F(NewDocTest, AnInvoiceForACustomerOnCreditHoldIsRefusedWhileAnOrderIsNotChecked)
{
    // The same held customer is used twice. The invoice (7) runs into the credit hold and message
    // 6416, and the order (19) only gets the confirmation 5250.
    struct Case {
        int create;
        QStringList answers;
        bool created, asked;
        QList<int> messages;
    } cases[] = {
        {7, {QStringLiteral("ok")}, false, true, {6416}},
        {19, {QStringLiteral("yes")}, true, false, {5250}},
    };
    for (const Case &c : cases) {
        bool asked = false;
        // The assignment is also the return value: the hook notes that it was called and answers
        // true.
        EditorDialogAnswers().creditHold = [&asked](const QString &) { return asked = true; };
        (*prompts)->addAnswers(c.answers);
        (*prompts)->clearRecords();
        makeFrame();
        TfrmNewInvDialog dialog(*frame, cust("THOLD"), *frame->dm);
        dialog.ChooseCreate(c.create);
        dialog.OKClick();
        EXPECT_EQ(asked, c.asked) << c.create;
        EXPECT_EQ(numbersShown(**prompts), c.messages) << c.create;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.created) << c.create;
        // The new number is the sign of success besides the result code: it is filled if and only
        // if a document was created.
        EXPECT_EQ(dialog.NewNumber().isEmpty(), !c.created) << c.create;
        if (c.created) {
            // The header is handed over in Insert, not yet stored, and the editor goes on from
            // there.
            EXPECT_EQ(frame->dm->tblOE_.state(), db::DataSetState::Insert) << "the editor gets the new header";
            EXPECT_EQ(frame->dm->tblOE_[QStringLiteral("TYPE")].asString(), QStringLiteral("O"));
        }
    }
}

TEST_F(NewDocTest, AnIncompleteOrderMadeAnInvoiceAsksFirstThenOffersCopyOrMove)
{
    // Filled by the hook alone. If the dialog took the copy path instead, the text would stay
    // empty and the check at the end would fail.
    QString converted;
    // Stands in for the conversion. The new number goes back through the last parameter, and true
    // reports success.
    EditorDialogAnswers().convertOrders = [&](const QString &order, const QString &, TDocType from, TDocType kind,
                                              QString &newNumber) {
        converted = QStringLiteral("%1 %2 %3").arg(order.trimmed()).arg(int(from)).arg(sDocType(kind));
        newNumber = docNo("TINV");
        return true;
    };
    QStringList deposits;
    EditorDialogAnswers().depositTransfer = [&](const QString &c, const QString &n, const QString &t) {
        // Joins customer, number and type into one string, so a single comparison covers all three
        // arguments and the number of calls.
        deposits << c.trimmed() + n.trimmed() + t;
    };
    (*prompts)->addAnswers({QStringLiteral("yes"), QStringLiteral("yes"), QStringLiteral("no")});
    makeFrame();
    TfrmNewInvDialog dialog(*frame, cust("TBUS"), *frame->dm);
    dialog.ChooseCreate(7);
    // Choosing an order as the source opens the box for its number, and OK stays disabled while
    // that is empty.
    dialog.ChooseCreateFrom(19);
    EXPECT_TRUE(dialog.SourceBoxShown());
    EXPECT_FALSE(dialog.OKEnabled()) << "the order number is needed";
    // Typed in lower case and without padding. Leaving the edit must turn it into the full key,
    // docNo("TORD").
    dialog.SetDocNumberText(QStringLiteral("tord"));
    EXPECT_TRUE(dialog.DocNumberExit());
    EXPECT_EQ(dialog.DocNumberText(), docNo("TORD"));
    dialog.OKClick();

    const QList<ui::PromptRecord> &asked = (*prompts)->records();
    // Must hold before the records are indexed below. The three are the warning about the
    // incomplete order, the confirmation, and copy or move.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].number, 5249);
    EXPECT_EQ(asked[1].number, 5250);
    EXPECT_EQ(asked[2].text, QStringLiteral("Do you wish to copy this Order or move details from it?"));
    EXPECT_EQ(asked[2].buttons, ui::Button::Yes | ui::Button::No);
    // The hook wrote the trimmed order number, the source kind as a number and the letter of the
    // new kind. The scripted "no" to the last question is what selects Move.
    EXPECT_EQ(converted, QStringLiteral("TORD 2 I")) << "Move converts the order";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.NewNumber(), docNo("TINV"));
    EXPECT_EQ(deposits, QStringList{QStringLiteral("TBUSTINVI")});
}

TEST_F(NewDocTest, ANumberOfAnotherCustomerOrNoneIsRefusedOnLeavingTheEdit)
{
    makeFrame();
    // The order TORD belongs to another customer than this one, which is what the first row relies
    // on.
    TfrmNewInvDialog dialog(*frame, cust("TPRIV"), *frame->dm);
    dialog.ChooseCreate(7);
    dialog.ChooseCreateFrom(19);
    // A message given as plain text carries the number -1, so its wording is checked. For a
    // numbered one the number is enough and the text stays empty.
    struct Case {
        QString typed;
        int number;
        QString text;
    } cases[] = {
        {QStringLiteral("TORD"), -1, QStringLiteral("Order is not for this Customer.")},
        {QStringLiteral("NOSUCH"), 6006, {}},
    };
    for (const Case &c : cases) {
        (*prompts)->clearRecords();
        (*prompts)->addAnswers({QStringLiteral("ok")});
        dialog.SetDocNumberText(c.typed);
        // False means that the number was refused and the edit should not be left.
        EXPECT_FALSE(dialog.DocNumberExit());
        ASSERT_EQ((*prompts)->records().size(), 1);
        EXPECT_EQ((*prompts)->records()[0].number, c.number);
        if (!c.text.isEmpty()) {
            EXPECT_EQ((*prompts)->records()[0].text, c.text);
        }
        (*prompts)->clearRecords();
        // No answer is scripted for this click: OK must return without any message, because the
        // number still standing in the edit has been refused already.
        dialog.OKClick();
        EXPECT_TRUE((*prompts)->records().isEmpty()) << "OK takes no refused number";
        EXPECT_EQ(dialog.result(), 0);
    }
}

TEST_F(NewDocTest, AMemberQuoteTakesItsGroupsHeader)
{
    // Gives the group a salesperson, terms and a delivery line that differ from any default, so
    // finding them in the member proves that they were copied from the group.
    exec(QStringLiteral("UPDATE OE SET SALESMAN = 'Group Seller', TERMS = '20th', SHIPTO1 = 'Site' WHERE TYPE = 'G'"));
    (*prompts)->addAnswers({QStringLiteral("yes")});
    makeFrame();
    TfrmNewInvDialog dialog(*frame, cust("TBUS"), *frame->dm);
    dialog.ChooseCreate(15);
    EXPECT_FALSE(dialog.OKEnabled()) << "the group is needed";
    // Like a source number, the group number may be typed in lower case and is completed on
    // leaving the edit.
    dialog.SetGroupNumberText(QStringLiteral("tgrp"));
    EXPECT_TRUE(dialog.GroupNumberExit());
    dialog.OKClick();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    db::DataSet &oe = frame->dm->tblOE_;
    EXPECT_EQ(oe[QStringLiteral("TYPE")].asString(), QStringLiteral("M"));
    EXPECT_EQ(oe[QStringLiteral("SALESMAN")].asString(), QStringLiteral("Group Seller"));
    EXPECT_EQ(oe[QStringLiteral("SHIPTO1")].asString(), QStringLiteral("Site"));
    // The data module keeps the group's number in its padded form, apart from the copied header
    // fields.
    EXPECT_EQ(frame->dm->FGroupNumber, docNo("TGRP"));
}

TEST_F(NewDocTest, APrivateCustomersShipToTakesTheBillToAddressABusinessesStays)
{
    // The private customer expects the billing street in SHIPTO2. The business expects an empty
    // field, as no delivery address is filled in for it.
    struct Case {
        const char *customer;
        QString shipTo2;
    } cases[] = {{"TPRIV", QStringLiteral("2 Main Rd")}, {"TBUS", QString()}};
    for (const Case &c : cases) {
        (*prompts)->addAnswers({QStringLiteral("yes")});
        makeFrame();
        TfrmNewInvDialog dialog(*frame, cust(c.customer), *frame->dm);
        dialog.ChooseCreate(11);
        dialog.OKClick();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.customer;
        // The editor's New command: "Same As Bill To", applied for a private customer.
        frame->editor.shipToIndex = 1;
        // Follows the editor's rule for a new document: the choice is applied only if BUSRES is
        // false. For the business it is skipped, although index 1 is set for it too.
        if (!scalar(QStringLiteral("SELECT BUSRES FROM CUST WHERE ID = :I"), {{QStringLiteral("I"), cust(c.customer)}}).toBool())
            frame->dm->ApplyShipToChoice();
        EXPECT_EQ(frame->dm->tblOE_[QStringLiteral("SHIPTO2")].asString(), c.shipTo2) << c.customer;
    }
}

// A script types the source number as a user would and OK follows; a
// refused number keeps the dialog for the script's next answer.
TEST_F(NewDocTest, AScriptTypesTheSourceNumberAndARefusedOneKeepsTheDialog)
{
    QString converted;
    // Takes the place of the conversion and records the order number with the letter of the new
    // kind, here TORD and I.
    EditorDialogAnswers().convertOrders = [&](const QString &order, const QString &, TDocType, TDocType kind,
                                              QString &newNumber) {
        converted = order.trimmed() + sDocType(kind);
        newNumber = docNo("TINV");
        return true;
    };
    // Does nothing, but gives the deposit step that follows a created invoice something to call.
    EditorDialogAnswers().depositTransfer = [](const QString &, const QString &, const QString &) {};
    (*prompts)->clearRecords();
    (*prompts)->addAnswers({QStringLiteral("do rbCreate7"), QStringLiteral("do rbCreateFrom19"),
                            QStringLiteral("text NOSUCH"), QStringLiteral("ok"), // 6006: no such order
                            QStringLiteral("text tord"), QStringLiteral("yes"), QStringLiteral("yes"),
                            QStringLiteral("no")}); // 5249, 5250, Move
    makeFrame();
    TfrmNewInvDialog dialog(*frame, cust("TBUS"), *frame->dm);
    // runModal feeds the answers in turn: choose kind 7 and source 19, type NOSUCH, acknowledge
    // 6006, type tord, then answer the three questions. The refused number must not end the run,
    // or answers would be left over.
    EXPECT_EQ(ui::prompter().runModal(dialog), QDialog::Accepted);
    EXPECT_EQ((*prompts)->remaining(), 0);
    EXPECT_EQ(dialog.DocNumberText(), docNo("TORD"));
    EXPECT_EQ(converted, QStringLiteral("TORDI"));
    EXPECT_EQ(dialog.NewNumber(), docNo("TINV"));
    QList<int> messages;
    // The typed numbers are recorded as well, with the kind Input. Leaving them out makes the
    // refusal 6006 the first message.
    for (const ui::PromptRecord &r : (*prompts)->records())
        if (r.kind != MessageKind::Input)
            messages << r.number;
    // value(0) gives 0 on an empty list, so a missing message fails the check and does not stop
    // the program.
    EXPECT_EQ(messages.value(0), 6006);
}

} // namespace
} // namespace zarn::orders::test

namespace zarn::orders::test {
namespace {

// The dialog drawn offscreen: every box lies inside it, beside the buttons.
// With ZARN_RENDER_DIR set the picture is kept there for a look.
TEST_F(NewDocTest, TheDialogFitsItsChoicesAndBoxes)
{
    makeFrame();
    TfrmNewInvDialog dialog(*frame, cust("TBUS"), *frame->dm);
    // Invoice from an order is chosen because it brings up the source box, which would be hidden
    // with scratch.
    dialog.ChooseCreate(7);
    dialog.ChooseCreateFrom(19);
    dialog.show();
    // Lets the pending show and layout events run, so the geometry read below is final.
    QApplication::processEvents();
    for (const char *name : {"rgCreate", "rgCreateFrom", "gbSource", "pnlButtons"}) {
        auto *w = dialog.findChild<QWidget *>(QLatin1String(name));
        // A renamed box would give a null pointer, so the test stops before using it.
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        // geometry() is relative to the parent widget, so it can be compared with the rectangle of
        // the dialog that holds the box.
        EXPECT_TRUE(dialog.rect().contains(w->geometry())) << name;
    }
    const QImage picture = dialog.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    const QString dir = qEnvironmentVariable("ZARN_RENDER_DIR");
    if (!dir.isEmpty())
        picture.save(dir + QStringLiteral("/new-document-dialog.png"));
}

} // namespace
} // namespace zarn::orders::test

namespace zarn::orders::test {
namespace {

// A copy is made by the copy module on its own connection; a failed one closes
// the dialog with Cancel and offers no deposits.
TEST_F(NewDocTest, ACopyCreatesTheDocumentAFailedCopyCancels)
{
    // Both queries use the same filter and order, so the customer and the number come from the
    // same quote.
    const QString customer = scalar(QStringLiteral("SELECT ID FROM OE WHERE TYPE = 'Q' ORDER BY NUMBER")).toString();
    const QString quote = scalar(QStringLiteral("SELECT NUMBER FROM OE WHERE TYPE = 'Q' ORDER BY NUMBER")).toString();
    ASSERT_FALSE(quote.isEmpty()) << "the demo shop has quotes";
    exec(QStringLiteral("UPDATE Sys SET AUTOGINVNO = :T"), {{QStringLiteral("T"), true}}); // numbers without asking
    // The system table was opened before the update, so it has to be read again for the new
    // setting to be seen.
    sys->Sys().refresh();
    struct Case {
        QString number;
        int result;
        QStringList answers; // the confirmation, then the copy's error
    } cases[] = {{quote, QDialog::Accepted, {QStringLiteral("yes")}},
                 {QStringLiteral("NOSUCH"), QDialog::Rejected, {QStringLiteral("yes"), QStringLiteral("ok")}}};
    // Both rows answer the confirmation with yes. The real quote is then copied, while NOSUCH
    // fails inside the copy and needs one more "ok" for the error.
    for (const Case &c : cases) {
        bool deposits = false;
        EditorDialogAnswers().depositTransfer = [&](const QString &, const QString &, const QString &) { deposits = true; };
        (*prompts)->addAnswers(c.answers);
        makeFrame();
        TfrmNewInvDialog dialog(*frame, customer, *frame->dm);
        dialog.ChooseCreate(7);
        dialog.ChooseCreateFrom(11);
        // DocNumberExit is not called, so the unknown number is not refused at the edit and gets
        // as far as the copy.
        dialog.SetDocNumberText(c.number);
        dialog.OKClick();
        EXPECT_EQ(dialog.result(), c.result) << c.number.toStdString();
        EXPECT_EQ(deposits, c.result == QDialog::Accepted);
        EXPECT_EQ((*prompts)->remaining(), 0);
        if (c.result == QDialog::Accepted) {
            // Looks the new invoice up in the database by the number the dialog reports, which
            // proves that the copy was stored and belongs to the quote's customer.
            EXPECT_EQ(scalar(QStringLiteral("SELECT ID FROM OE WHERE NUMBER = :N AND TYPE = 'I'"),
                             {{QStringLiteral("N"), dialog.NewNumber()}})
                          .toString(),
                      customer);
            // A copy is already stored, so unlike a document from scratch the header is not left
            // in Insert.
            EXPECT_NE(frame->dm->tblOE_.state(), db::DataSetState::Insert) << "the editor opens the copy itself";
        }
    }
}

// Scripted runs answer the dialog as a user would: OK runs its steps and a
// refused OK keeps the dialog for the next answer.
TEST_F(NewDocTest, AScriptAnswersTheDialogThroughItsOKSteps)
{
    (*prompts)->addAnswers({QStringLiteral("do rbCreate11"), QStringLiteral("ok"), QStringLiteral("no"),
                            QStringLiteral("ok"), QStringLiteral("yes")});
    makeFrame(QStringLiteral("CLERK"));
    TfrmNewInvDialog dialog(*frame, cust("TBUS"), *frame->dm);
    // The script chooses kind 11 and presses OK, then says no to the confirmation, which must
    // leave the dialog running. The second OK with yes creates the quote.
    EXPECT_EQ(ui::prompter().runModal(dialog), QDialog::Accepted);
    EXPECT_EQ((*prompts)->remaining(), 0);
    EXPECT_EQ(dialog.NewKind(), dtQuote);
    EXPECT_EQ(frame->dm->tblOE_[QStringLiteral("TYPE")].asString(), QStringLiteral("Q"));
    EXPECT_FALSE(dialog.NewNumber().isEmpty());
}

} // namespace
} // namespace zarn::orders::test

namespace zarn::orders::test {
namespace {

// What OK refuses keeps the dialog open and creates nothing.
TEST_F(NewDocTest, OKRefusesAnUnknownOrInactiveCustomerAndAFailedSalesCheck)
{
    exec(QStringLiteral("UPDATE CUST SET INACTIVE = :T WHERE ID = :I"), {{QStringLiteral("T"), true}, {QStringLiteral("I"), cust("TPRIV")}});
    exec(QStringLiteral("UPDATE CUST SET SALESCHECK = :T WHERE ID = :I"), {{QStringLiteral("T"), true}, {QStringLiteral("I"), cust("TBUS")}});
    exec(QStringLiteral("UPDATE Sys SET SALESCHK = :T"), {{QStringLiteral("T"), true}});
    // SALESCHK was changed behind the open system table, so it is read again before the dialog
    // asks for it.
    sys->Sys().refresh();
    // The first two rows end in an exception with the given number. The third is refused by the
    // answer of the sales check, without an error.
    struct Case {
        QString customer;
        int create;
        int raised; // 0: refused without an error
        bool salesChecked;
    } cases[] = {
        {cust("NOBODY"), 19, 6006, false},
        {cust("TPRIV"), 19, 6545, false},
        {cust("TBUS"), 7, 0, true},
    };
    for (const Case &c : cases) {
        bool checked = false;
        // The answer 2 makes the sales check fail. The flag also shows that the check is not
        // reached for the two customers refused before it.
        EditorDialogAnswers().salesCheck = [&checked] {
            checked = true;
            return 2;
        };
        makeFrame();
        TfrmNewInvDialog dialog(*frame, c.customer, *frame->dm);
        dialog.ChooseCreate(c.create);
        // Stays 0 if OK returns normally, which is what the third row expects.
        int raised = 0;
        // The dialog throws these refusals instead of showing them, so they are caught here and
        // compared by number.
        try {
            dialog.OKClick();
        } catch (const EZarnException &e) {
            raised = e.number();
        }
        EXPECT_EQ(raised, c.raised) << c.customer.toStdString();
        EXPECT_EQ(checked, c.salesChecked) << c.customer.toStdString();
        EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
        EXPECT_TRUE(dialog.NewNumber().isEmpty());
    }
}

TEST_F(NewDocTest, AMemberQuoteFromAMemberQuoteNeedsItsGroupBeforeItsNumber)
{
    makeFrame();
    TfrmNewInvDialog dialog(*frame, cust("TBUS"), *frame->dm);
    // Both the new document and its source are member quotes, so the group box and the source box
    // are needed together.
    dialog.ChooseCreate(15);
    dialog.ChooseCreateFrom(15);
    EXPECT_TRUE(dialog.SourceBoxShown());
    EXPECT_FALSE(dialog.DocNumberEnabled());
    dialog.SetGroupNumberText(QStringLiteral("TGRP"));
    // The number edit opens as soon as the group has text, without leaving the group edit first.
    EXPECT_TRUE(dialog.DocNumberEnabled());
    // Blanks count as no group, so the number edit is disabled again.
    dialog.SetGroupNumberText(QStringLiteral("  "));
    EXPECT_FALSE(dialog.DocNumberEnabled());
}

} // namespace
} // namespace zarn::orders::test
