// The module's About box.
#include "zarn/base/SmallDialogs.h"

#include "DialogSupport.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVersionNumber>

namespace zarn {

namespace {

// The one shared copy, made with its defaults on first use. It is returned by reference so that
// SetModuleAboutLinks() can assign to it.
ModuleAboutLinks &links()
{
    static ModuleAboutLinks l{QStringLiteral("https://www.halvorn.example/"),
                              QStringLiteral("sales@halvorn.example"), QStringLiteral("support@halvorn.example")};
    return l;
}

QLabel *linkLabel(const QString &href, const QString &text, const QString &name, QWidget *parent)
{
    // Both parts are escaped because the label reads its text as markup. Passing them in a single
    // arg() call also keeps a "%2" inside the address from being taken for the second placeholder.
    auto *l = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), text.toHtmlEscaped()), parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::RichText);
    l->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Lets Qt open the link through the desktop instead of only emitting linkActivated.
    l->setOpenExternalLinks(true);
    return l;
}

} // namespace

// Affects boxes built afterwards; one already open keeps the labels it was made with.
void SetModuleAboutLinks(const ModuleAboutLinks &l)
{
    links() = l;
}

// Returns a copy, so changing it does not alter the links in use.
ModuleAboutLinks ModuleAboutLinksInUse()
{
    return links();
}

TfrmModuleAbout::TfrmModuleAbout(const QString &version, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmModuleAbout"));
    setWindowTitle(QStringLiteral("About"));

    const QString unknown = QStringLiteral("(Unknown)");
    // Parsing stops at the first part that is not a number: "7.2.1-beta" reads as 7.2.1.
    const QVersionNumber v = QVersionNumber::fromString(version);
    // Three segments are the least that count as known. "7.2" shows (Unknown) for both version and
    // build, and no number after the product name.
    const bool known = v.segmentCount() >= 3;

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setPixmap(QApplication::windowIcon().pixmap(64, 64));

    lblProduct = new QLabel(QStringLiteral("Tarrowdale ") + (known ? QString::number(v.majorVersion()) : QString()), this);
    lblProduct->setObjectName(QStringLiteral("lblProduct"));
    QFont big = lblProduct->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblProduct->setFont(big);

    lblVersion = new QLabel(known ? QStringLiteral("%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion())
                                  : unknown,
                            this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblBuild = new QLabel(known ? QString::number(v.segmentCount() > 3 ? v.segmentAt(3) : 0) : unknown, this);
    lblBuild->setObjectName(QStringLiteral("lblBuild"));

    const ModuleAboutLinks &l = links();
    lblWeb = linkLabel(l.webSite, l.webSite, QStringLiteral("lblWeb"), this);
    // Only the target carries the mailto: prefix; the reader sees the bare address.
    lblSales = linkLabel(QStringLiteral("mailto:") + l.salesMail, l.salesMail, QStringLiteral("lblSales"), this);
    lblSupport = linkLabel(QStringLiteral("mailto:") + l.supportMail, l.supportMail, QStringLiteral("lblSupport"), this);

    auto *versionPanel = new QFormLayout;
    versionPanel->addRow(QStringLiteral("Version"), lblVersion);
    versionPanel->addRow(QStringLiteral("Build"), lblBuild);

    auto *text = new QVBoxLayout;
    text->addWidget(lblProduct);
    text->addLayout(versionPanel);
    text->addWidget(lblWeb);
    text->addWidget(lblSales);
    text->addWidget(lblSupport);
    text->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bbnOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignTop);
    layout->addLayout(text, 1);
    layout->addWidget(buttons);
    // The button column's width is added on top, so wider buttons do not eat into the 360 pixels
    // for the rest.
    setMinimumWidth(360 + buttons->sizeHint().width());
}

void ShowModuleAbout()
{
    // An application version that is empty has no segments, so the box still opens and shows
    // (Unknown).
    TfrmModuleAbout about(QCoreApplication::applicationVersion(), detail::dialogOwner());
    // Sized before centring, so that the position is worked out for the final size.
    about.adjustSize();
    CenterFormOnScreen(&about);
    ui::prompter().runModal(about);
}

} // namespace zarn
