#pragma once
// The visual parameter controls of the report dialogs. Each says what it is
// set to in one line ("label : choice"); the dialog base joins those lines
// into the options block that page 1 of the printed report carries.

#include "zarn/base/KvoRptForm.h"

#include <QDialog>
#include <QGroupBox>
#include <QObject>
#include <QString>
#include <QList>
#include <functional>
#include <memory>
#include <utility>

namespace zarn::reportcontrols {

// The dialog base and the option interface live with the report engine,
// which reads the options block off the form.
using zarn::kOptionLineSeparator;
using zarn::TKvoRptForm;
using zarn::TKvoRptOption;

// The base of the visual parameter controls.
class TKvoRptGroupBox : public QGroupBox, public TKvoRptOption {
    Q_OBJECT
    Q_PROPERTY(QString DisplayLabel READ displayLabel WRITE setDisplayLabel)
public:
    explicit TKvoRptGroupBox(QWidget *parent = nullptr);

    QString displayLabel() const { return DisplayLabel; }
    void setDisplayLabel(const QString &label) { DisplayLabel = label; }

    // Visible means not hidden on purpose; the form itself need not be shown.
    bool FooterIncluded() const override { return !isHidden(); }
    bool FooterWrapped() const override { return true; }

    QString DisplayLabel;
};

// A parameter without a control of its own; its owner supplies the words.
class TKvoRptNVC : public QObject, public TKvoRptOption {
    Q_OBJECT
public:
    using TNVCGet = std::function<void(QObject *sender, QString &text)>;

    explicit TKvoRptNVC(QObject *owner = nullptr);

    QString GetFooterStr() const override;
    bool FooterIncluded() const override { return Enabled; }

    QString DisplayLabel;
    TNVCGet OnGetFooter;
    bool Enabled = true;
};

// A parameter form for a report that asks nothing: page 1's option lines,
// each a label and its text, owned by `owner`'s window.
std::unique_ptr<TKvoRptForm> OptionLinesForm(const QList<std::pair<QString, QString>> &lines, QWidget *owner);

} // namespace zarn::reportcontrols
