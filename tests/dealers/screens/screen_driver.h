#pragma once

#include "dealers/dealer_fixture.h"
#include "support/screenshots.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace dv::test {

// The control of a screen with that long hint.
template <typename T = QWidget> T* byHint(const QWidget& screen, const QString& hint)
{
    for (T* w : screen.findChildren<T*>())
        if (w->statusTip() == hint)
            return w;
    return nullptr;
}

// Opens one of the dealer screens over the fixture's dealers and works its
// controls, found by their long hints.
template <typename Screen, typename Fixture = DealerFixture> struct ScreenDriver : Fixture
{
    std::unique_ptr<Screen> form;

    // Makes the dealer current (0: leaves the first) and shows the screen.
    void open(int dealerId = 0)
    {
        if (dealerId != 0)
            this->dm->dealers().locate(dealerId);
        form = std::make_unique<Screen>(this->ctx);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    template <typename T> T* control(const QString& hint) const
    {
        T* found = byHint<T>(*form, hint);
        if (!found)
            qFatal("no control with the hint %s", qPrintable(hint));
        return found;
    }
    QLineEdit* field(const QString& hint) const { return control<QLineEdit>(hint); }
    QPushButton* button(const QString& hint) const { return control<QPushButton>(hint); }
    void click(const QString& hint) const { QTest::mouseClick(button(hint), Qt::LeftButton); }
    void type(QLineEdit* edit, const QString& text) const
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // What the field keeps of `count` x's typed into it.
    QString typeInto(const QString& hint, int count) const
    {
        QLineEdit* edit = field(hint);
        edit->clear();
        type(edit, QString(count, QLatin1Char('x')));
        return edit->text();
    }
};

} // namespace dv::test
