// A value label: read-only text the mouse may select once it comes over it.
#include "zarn/ui/ValueLabel.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using zarn::ui::newValueLabel;

TEST(ValueLabel, TheMouseSelectsItsTextOnceThePointerIsOverItAndNothingMoves)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QLabel *value = newValueLabel(&window);
    layout->addWidget(value);
    value->setText(QStringLiteral("BERBER-ROLL 1234"));
    window.show();
    QCoreApplication::processEvents();
    const QSize shown = value->size();
    const QSize hint = value->sizeHint();
    const QPoint onText(value->fontMetrics().horizontalAdvance(QStringLiteral("BER")), value->height() / 2);

    // Not yet reached: nothing to select, the text shown as it is.
    QTest::mouseDClick(value, Qt::LeftButton, Qt::NoModifier, onText);
    EXPECT_FALSE(value->hasSelectedText());
    EXPECT_EQ(value->text(), QStringLiteral("BERBER-ROLL 1234"));

    const QImage plain = value->grab().toImage();
    QEnterEvent enter(QPointF(onText), QPointF(value->mapToGlobal(onText)), QPointF(value->mapToGlobal(onText)));
    QApplication::sendEvent(value, &enter);
    // Reached, it looks as it did.
    EXPECT_EQ(value->grab().toImage(), plain);
    QTest::mouseDClick(value, Qt::LeftButton, Qt::NoModifier, onText);
    EXPECT_TRUE(value->hasSelectedText());
    EXPECT_TRUE(QStringLiteral("BERBER-ROLL 1234").contains(value->selectedText()));

    // Made selectable, the label keeps its size: the dialog does not move.
    QCoreApplication::processEvents();
    EXPECT_EQ(value->sizeHint(), hint);
    EXPECT_EQ(value->size(), shown);
    // Its text changed afterwards stays selectable.
    value->setText(QStringLiteral("On hand 12.5"));
    QTest::mouseDClick(value, Qt::LeftButton, Qt::NoModifier, QPoint(2, value->height() / 2));
    EXPECT_TRUE(value->hasSelectedText());
}
