#pragma once
// Set-up windows that are not list-and-edit editors: the payment types,
// whose one changeable value is whether payments of a type are held.

#include "zarn/base/KvoRept.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace zarn::ui {
class DBGrid;
}

namespace zarn::ad {

class TfrmEditPaymentTypes : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEditPaymentTypes(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmEditPaymentTypes() override;

    // Switches the current type's UseHolding and stores it at once; nothing
    // while the table is empty.
    void ToggleHolding();
    db::Table &table() const { return *table_; }

    QGroupBox *gbTypes;
    ui::DBGrid *grid;
    QPushButton *bbnOK, *bbnHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::ConnectionPtr con_;
    std::unique_ptr<db::Table> table_;
};

// The set-text viewer, view only, over one template: the order areas build
// it and the program that links them registers it here. Unset, the
// templates window keeps its Preview button off.
std::function<void(db::ConnectionPtr, qint64 templateId)> &SetTextPreview();

// The set-text templates, their lines in order and the lines' options, on
// three pages. Every change of lines goes through TSetTextLines (one unit
// each); a template's description is stored through its table.
class TfrmEditSetTextTemplates : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEditSetTextTemplates(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmEditSetTextTemplates() override;

    void RefreshList();
    // By page: a template, a line, an option (asked for by name).
    void Add();
    void Delete();
    // Stores the page's pending change; false (shown) when refused.
    bool StorePending();
    void MoveLine(int how); // TLineMove
    void ToggleOption();
    void InsertOption();
    // Stores the pending changes and shows the template in the viewer.
    void Preview();
    void ShowPage(int page);
    qint64 currentTemplate() const;
    qint64 currentLine() const;

    db::Table &templates() const { return *templates_; }
    // The listed templates, by description; the template table follows it.
    db::Query &list() const { return *list_; }
    db::Query &lines() const { return *lines_; }
    db::Query &options() const { return *options_; }

    QTabWidget *pages;
    QLineEdit *edFind, *edTemplate, *edLine;
    QPlainTextEdit *mmText;
    QCheckBox *ckbDesc;
    ui::DBGrid *grdTemplates, *grdLines, *grdOptions;
    QPushButton *bbnClose, *bbnAdd, *bbnDelete, *bbnInsertOption, *bbnPreview, *bbnFind;
    QPushButton *bbnFirst, *bbnBack, *bbnForward, *bbnLast;
    QString lastRefusal;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followList();
    // Whether the template's description or the line differs from what is
    // stored (or is new).
    bool templateChanging() const;
    bool lineChanging() const;
    // The Delete button's Cancel: the page's pending change given up.
    void CancelPending();
    void readLines();
    void readOptions();
    void loadLine();
    void updateButtons();
    void guarded(const std::function<void()> &action);
    void setPage(int page);

    db::ConnectionPtr con_;
    std::unique_ptr<db::Table> templates_;
    std::unique_ptr<db::Query> list_, lines_, options_;
    qint64 editingLine_ = -1; // -1: none; 0: a new line
    QString loadedLine_, loadedText_;
    QObject *lastEntered_ = nullptr;
    bool loading_ = false;
    int shownPage_ = 0;
};

// "Sales Person Listing": the active sales people by name, with their
// cost centre's description and, with several entities, their entity's.
class TSalesPersonListing : public TKvoReport {
public:
    TSalesPersonListing(db::ConnectionPtr con, bool withEntity);
    const TWidths &Widths() const { return widths_; }

protected:
    void Header() override;
    bool MakeReport() override;

private:
    db::ConnectionPtr con_;
    bool withEntity_;
    TWidths widths_;
    TAligns aligns_;
};

} // namespace zarn::ad
