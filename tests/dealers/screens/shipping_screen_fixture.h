#pragma once

#include "database/field_names.h"
#include "dealers/screens/screen_driver.h"
#include "dealers/shipping_fixture.h"
#include "support/when_modal.h"

#include <QAbstractButton>
#include <QAbstractItemView>

namespace dv::test {

// A dealer screen over the dealers' vault (see ShippingFixture) with every kind of
// stock the Assign screen offers besides: commercial plates (in cases like passenger
// plates), registration stickers, universal forms and a retired plate.
template <typename Screen> struct ShippingScreenDriver : ScreenDriver<Screen, ShippingFixture>
{
    using Base = ScreenDriver<Screen, ShippingFixture>;

    ShippingScreenDriver()
    {
        Base::addTemplate("COMMERCIAL", "C", "D", "999aaa", "999aaa", "CM");
        Base::addTemplate("REGISTRATION STICKER", "Y", "D", "aa9999", "aa9999", "RS27");
        Base::addTemplate("UNIVERSAL FORM", "R", "Q", "", "", "UF");
        const int old = Base::addTemplate("OLD PLATES", "P", "D", "a99aaa", "a99aaa", "OP");
        Base::dm->allTemplates().update(old, {{field::IvRetired, "Y"}});
    }

    // A group of the dealer as a shipment leaves it, with `serials` as its items.
    int addShipment(int dealerId, const QString& description, const QStringList& serials,
                    const QString& status = QStringLiteral("G"), bool printed = false)
    {
        const int series = Base::dm->series().insert({{field::TemplateID, Base::tpl(description).id}});
        const int group =
            Base::dm->groups().insert({{field::IvDealerID, dealerId},
                                       {field::IvMasterID, series},
                                       {field::IvDescription, description},
                                       {field::IvSerialBeg, serials.value(0)},
                                       {field::IvSerialEnd, serials.size() > 1 ? serials.last() : QString()},
                                       {field::IvCount, int(serials.size())},
                                       {field::IvAvailable, int(serials.size())},
                                       {field::IvStat, status},
                                       {field::IvPrint, printed}});
        for (const QString& serial : serials)
            Base::dm->items().insert({{field::IvMasterID, series},
                                      {field::IvGroupID, group},
                                      {field::IvDealerID, dealerId},
                                      {field::IvSerial, serial},
                                      {field::IvStat, status}});
        return group;
    }
    // The statuses of a group's items as one text, in the order received ("GGSM").
    QString itemStatuses(int groupId) const
    {
        return Base::statuses(QStringLiteral("IvGroupID = ?"), {groupId});
    }
    QVariant groupField(int groupId, const QString& name) const
    {
        return Base::row("IvGroups", groupId).value(name);
    }
};

// The texts of a grid's column, as far as its rows are read.
inline QStringList columnTexts(const QAbstractItemView* grid, int column = 0)
{
    QStringList out;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        out.append(grid->model()->index(row, column).data().toString());
    return out;
}

inline QStringList headerTexts(const QAbstractItemView* grid)
{
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        out.append(grid->model()->headerData(c, Qt::Horizontal).toString());
    return out;
}

// Clicks a check box or radio button on its box, as the clerk does.
inline void clickBox(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

inline void clickRow(QAbstractItemView* grid, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    QCoreApplication::processEvents();
}

} // namespace dv::test
