// The card's "OE" page: the customer's documents with their pictures, and
// each document's plan.

#include "zarn/cm/ContactEdt.h"

#include "CardPageParts.h"
#include "zarn/base/PdfView.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/CardAccounts.h"
#include "zarn/cm/ViewPlan.h"
#include "zarn/common/DocTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/orders/OERaveDocs.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace zarn::cm {

using namespace cardparts;

namespace {

// The pictures of the documents grid: a tick for a posted document, an
// envelope for one with messages, a warning for one with complaints and a
// sheet for one with a plan.
class DocumentPictures : public QStyledItemDelegate {
public:
    // The grid is both the parent, which deletes the delegate with it, and the source of the field
    // and value for each cell. Setting a delegate on a view does not hand over ownership, so the
    // parent matters.
    DocumentPictures(ui::DBGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const db::Field *f = grid_->dataSetModel()->fieldAt(index.column());
        const QString name = f ? f->name().toUpper() : QString();
        const QVariant v = index.data(Qt::EditRole);
        // POSTED and HASIMAGE are read as booleans from the data set itself, the other columns as
        // text from the model. For those a lower-case "x" with or without blanks around it counts
        // as on, while "X" or an empty text does not.
        const bool on = name == QLatin1String("POSTED") || name == QLatin1String("HASIMAGE")
                            ? grid_->dataSetModel()->valueAt(index.row(), index.column()).toBool()
                            : v.toString().trimmed() == QLatin1String("x");
        // A column with no field, or one that is not among the four picture columns, gets the
        // ordinary drawing.
        if (!f || (name != QLatin1String("POSTED") && name != QLatin1String("MESSAGES") && name != QLatin1String("COMPLAINTS") &&
                   name != QLatin1String("HASIMAGE"))) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        // The base class does not paint these cells, so the background and the selection colour
        // have to be laid down here. This comes before the test of the value, so that an empty
        // cell is still filled and still shows as selected.
        p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        if (!on)
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // A box of 14 by 12 pixels around the middle of the cell. With the cell's centre at 50, 20
        // it runs from 43 to 56 across and from 14 to 25 down, as QRect counts its right and
        // bottom edges inside. A narrower cell is not allowed for.
        const QRect r(option.rect.center().x() - 7, option.rect.center().y() - 6, 14, 12);
        if (name == QLatin1String("POSTED")) {
            // The tick takes the highlighted text colour on a selected row, so that it stands out
            // from the fill. In the box above it goes from 44, 19 down to 48, 25 and up to 56, 14.
            p->setPen(QPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black), 2));
            p->drawLine(r.left() + 1, r.center().y(), r.left() + 5, r.bottom());
            p->drawLine(r.left() + 5, r.bottom(), r.right(), r.top());
        } else if (name == QLatin1String("MESSAGES")) {
            p->setPen(QPen(QColor(0x15, 0x65, 0xc0), 1.5));
            p->setBrush(QColor(0xe3, 0xf2, 0xfd));
            p->drawRect(r);
            p->drawLine(r.topLeft(), r.center());
            p->drawLine(r.center(), r.topRight());
        } else if (name == QLatin1String("COMPLAINTS")) {
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(0xc6, 0x28, 0x28));
            p->drawEllipse(r.center(), 6, 6);
            p->setPen(QPen(Qt::white, 2));
            // A short stroke and a point beneath it make the exclamation mark; the point is one
            // pixel above the bottom of the box.
            p->drawLine(r.center().x(), r.top() + 2, r.center().x(), r.center().y() + 1);
            p->drawPoint(r.center().x(), r.bottom() - 1);
        } else {
            p->setPen(QPen(QColor(0x2e, 0x7d, 0x32), 1));
            p->setBrush(QColor(0xe8, 0xf5, 0xe9));
            p->drawRect(r);
            // Upright lines every four pixels: with the box from 43 to 56 they fall at 47, 51 and
            // 55, and 59 ends the loop. One level line through the middle completes the sheet.
            for (int x = r.left() + 4; x < r.right(); x += 4)
                p->drawLine(x, r.top(), x, r.bottom());
            p->drawLine(r.left(), r.center().y(), r.right(), r.center().y());
        }
        // Gives back the pen, brush and antialiasing, since the view uses the same painter for the
        // cells that follow. The early returns above come before save(), so the pair stays
        // balanced.
        p->restore();
    }

private:
    ui::DBGrid *grid_;
};

} // namespace

// Builds the grid and its menu but leaves the query closed; openDocuments() gives it its statement
// and columns. That method looks the grid up in grids_, so this one has to run first.
void TfrmContactEdt::buildDocumentPage(QWidget *page)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    auto *grid = makeGrid(documents_.get(), QStringLiteral("OE"), QStringLiteral("grdOE"), page);
    grid->setItemDelegate(new DocumentPictures(grid));
    grids_.insert(int(CardPage::OE), grid);
    l->addWidget(grid, 1);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(grid);
    QAction *view = menu->addAction(QStringLiteral("View Plan"));
    view->setObjectName(QStringLiteral("mniViewPlan"));
    connect(view, &QAction::triggered, this, [this] { ui::runGuarded([this] { ViewPlan(); }); });
    connect(grid, &QWidget::customContextMenuRequested, this, [this, menu, view, grid](const QPoint &at) {
        // Decided each time the menu is asked for, because the current document may have changed
        // since. The row test stands first, so HASIMAGE is not read when the page has no rows.
        view->setEnabled(pageRows(CardPage::OE) && (*documents_)[QStringLiteral("HASIMAGE")].asBoolean());
        // The signal of a scrolling view gives its position in viewport coordinates, so the
        // viewport and not the grid maps it to the screen.
        menu->popup(grid->viewport()->mapToGlobal(at));
    });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { PrintDocument(); }); });
    connect(documents_.get(), &db::DataSet::scrolled, this, [this] { updateButtons(); });
}

void TfrmContactEdt::openDocuments()
{
    // One flag picks the statement and decides whether the Entity parameter is set, so the two
    // agree. Without several accounts, or with no entity chosen, the documents are asked for by ID
    // alone.
    const bool byEntity = multiAccount() && !entity_.isEmpty();
    lookupsOpen_ = true;
    // Closed first, then new text, then the old parameters dropped: an Entity left from an earlier
    // opening must not stay behind when the new statement is built without it.
    documents_->close();
    documents_->setSql(CardDocumentsSql(byEntity));
    documents_->clearParams();
    documents_->setParam(QStringLiteral("ID"), CurrentID());
    if (byEntity)
        documents_->setParam(QStringLiteral("Entity"), entity_);
    documents_->open();
    const QString money = dmSys()->GetPriceDisplayFormat();
    label(*documents_, "DT_DSP", 3022, {}, 12);
    label(*documents_, "DATE", 3002, db::shortDateFormat(), 10);
    label(*documents_, "NUMBER", 3021, {}, 8);
    label(*documents_, "JOBNO", 3000, {}, 6);
    label(*documents_, "SALESMAN", 3082, {}, 14);
    label(*documents_, "INVTOTAL", 3023, money, 10);
    label(*documents_, "POSTED", 3072, {}, 5);
    label(*documents_, "MESSAGES", 3174, {}, 7);
    label(*documents_, "COMPLAINTS", 3175, {}, 8);
    label(*documents_, "HASIMAGE", 3224, {}, 5);
    grids_.value(int(CardPage::OE))
        ->dataSetModel()
        ->setColumns({QStringLiteral("DT_DSP"), QStringLiteral("DATE"), QStringLiteral("NUMBER"), QStringLiteral("JOBNO"),
                      QStringLiteral("SALESMAN"), QStringLiteral("INVTOTAL"), QStringLiteral("POSTED"), QStringLiteral("MESSAGES"),
                      QStringLiteral("COMPLAINTS"), QStringLiteral("HASIMAGE")});
}

void TfrmContactEdt::AttachPlan()
{
    // A plan needs a document to belong to, so nothing is asked when the page has no rows.
    if (!pageRows(CardPage::OE))
        return;
    const QString folder = dmSys()->Sys()[QStringLiteral("PlanPath")].asString();
    const auto file = ui::prompter().openFile(QStringLiteral("Open"), folder, PlanFileFilter());
    if (!file)
        return;
    const std::optional<PlanFile> plan = ReadPlanFile(*file);
    // A file of any other kind is passed over.
    if (!plan)
        return;
    // Type and number together name the document here and in the other plan methods. They are
    // taken from the row before refresh() reads the rows again.
    const QString type = str(*documents_, "TYPE"), number = str(*documents_, "NUMBER");
    StorePlan(*dmSys()->MainCon(), type, number, *plan);
    // Read again so that HASIMAGE, and with it the plan picture and the menu item, follow the
    // stored plan.
    documents_->refresh();
    updateButtons();
}

void TfrmContactEdt::RemovePlan()
{
    const QString type = str(*documents_, "TYPE"), number = str(*documents_, "NUMBER");
    // A blank type is taken to mean that there is no document. It is tested first, so the question
    // is not put to the user for nothing.
    if (type.trimmed().isEmpty() || !ui::confirm(11013, LoadZarnResString(11013)))
        return;
    // The namespace is needed: inside the class the plain name would find this method, which takes
    // no arguments, and not the free function.
    cm::RemovePlan(*dmSys()->MainCon(), type, number);
    documents_->refresh();
    updateButtons();
}

void TfrmContactEdt::ViewPlan()
{
    // The menu item is disabled in these cases too, but the method tests for itself and does not
    // rely on how it was called.
    if (!pageRows(CardPage::OE) || !(*documents_)[QStringLiteral("HASIMAGE")].asBoolean())
        return;
    const QString type = str(*documents_, "TYPE"), number = str(*documents_, "NUMBER");
    // A PDF plan is fetched whole from OENOTE and shown from memory; a plan of any other kind goes
    // to ShowPlan(), which is given just the type and number.
    if (PlanOf(*dmSys()->MainCon(), type, number).isPdf) {
        const QByteArray pdf = dmSys()
                                   ->MainCon()
                                   ->scalar(QStringLiteral("SELECT IMAGE FROM OENOTE WHERE NUMBER = :N AND TYPE = :T"),
                                            {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}})
                                   .toByteArray();
        pdfview::ShowBlob(pdf);
        return;
    }
    ShowPlan(type, number);
}

void TfrmContactEdt::PrintDocument()
{
    if (!pageRows(CardPage::OE))
        return;
    // The row's TYPE text is turned into a document type for the print call. Double-clicking the
    // grid leads here.
    orders::PrintCustomerDocument(4, GetDocType(str(*documents_, "TYPE")), str(*documents_, "NUMBER"));
}

} // namespace zarn::cm
