#pragma once

#include "host/vura_record.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace dv::test {

// One line of the host's order file: dealer code, tag code, quantity, order date and
// purchase order, with the state dealer ID and the host clerk of Bayside's orders.
inline QByteArray orderLine(const QString& dealerCode, const QString& tagCode, const QString& quantity,
                            const QString& date = QStringLiteral("20260305"),
                            const QString& po = QStringLiteral("P000417"))
{
    QString line = vura::blankRecord();
    vura::writeField(line, 2, dealerCode);
    vura::writeField(line, 3, tagCode);
    vura::writeField(line, 4, quantity);
    vura::writeField(line, 9, QStringLiteral("DL-0048812"));
    vura::writeField(line, 10, QStringLiteral("HCLK7"));
    vura::writeField(line, 11, po);
    vura::writeField(line, 12, date);
    return line.toLatin1() + "\r\n";
}

inline QByteArray joined(const QList<QByteArray>& lines)
{
    QByteArray all;
    for (const QByteArray& line : lines)
        all += line;
    return all;
}

} // namespace dv::test
