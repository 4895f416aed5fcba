#pragma once
// "Set Text Template": composes a descriptive paragraph from a set-text
// template. Each template line is a tick and a choice of options; the
// ticked lines, their "<Option>" places filled with the chosen option, are
// joined into sentences (", " between phrases, " " after a comma; a phrase
// ending in "." ends the memo line). The memo can be edited by hand; any
// change of an option rebuilds it.

#include "zarn/db/Connection.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zarn::orders {

// `templateText` with every "<Option>" replaced by `choice`, left to right.
QString FillSetText(const QString &templateText, const QString &choice);

// The memo lines of the filled phrases of the ticked lines, in order.
QStringList ComposeSetText(const QStringList &phrases);

// One template line: its tick, its options and its template text.
class TOption {
public:
    TOption(int top, QWidget *parent);
    void SetText(const QString &caption);
    void SetTemplateText(const QString &text) { templateText_ = text; }
    void AddChoice(const QString &choice);
    void SelectChoice(const QString &choice);
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    bool IsChecked() const;
    QString GetChoiceText() const;
    QString FillText() const { return FillSetText(templateText_, GetChoiceText()); }
    void DoChange();
    QCheckBox *checkBox() const { return check_; }
    QComboBox *choices() const { return combo_; }

private:
    QCheckBox *check_ = nullptr;
    QComboBox *combo_ = nullptr;
    QString templateText_;
    std::function<void()> onChange_;
};

class TfrmSetTextViewer : public QDialog {
public:
    // Raises EZarnException 6006 ("Set Text Template") for a missing template.
    TfrmSetTextViewer(const db::ConnectionPtr &con, int templateID, bool viewOnly, QWidget *parent = nullptr);
    ~TfrmSetTextViewer() override;
    QString GetText() const;
    const QList<TOption *> &Options() const { return options_; }
    QPushButton *bbnOK() const { return bbnOK_; }
    QPushButton *bbnCancel() const { return bbnCancel_; }
    QPlainTextEdit *mmSetText() const { return mmSetText_; }

private:
    void RefreshSetTextMemo();
    void mmSetTextChange();
    bool viewOnly_;
    QList<TOption *> options_;
    QPlainTextEdit *mmSetText_ = nullptr;
    QPushButton *bbnOK_ = nullptr;
    QPushButton *bbnCancel_ = nullptr;
};

// Installed behind ExecuteSetTextTemplate: the composed text on OK.
QString ExecuteSetTextTemplateDialog(int templateID);

} // namespace zarn::orders
