#pragma once

// Writes big order files as the host sends them (Vura order records), for the
// benchmarks of the order import and processing.
#include "host/vura_record.h"

#include <QFile>
#include <QStringList>

namespace dv::bench {

// `purchaseOrders` purchase orders of `linesEach` lines, the dealers and tag codes
// taken in turn, each line for `quantity` units; the purchase-order numbers run from
// "B000001". Returns false when the file cannot be written.
inline bool writeOrderFile(const QString& path, int purchaseOrders, int linesEach,
                           const QStringList& dealerCodes, const QStringList& tagCodes, int quantity)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    int line = 0;
    for (int po = 0; po < purchaseOrders; ++po) {
        const QString dealer = dealerCodes.at(po % dealerCodes.size());
        for (int i = 0; i < linesEach; ++i, ++line) {
            QString record = vura::blankRecord();
            vura::writeField(record, 2, dealer);
            vura::writeField(record, 3, tagCodes.at(line % tagCodes.size()));
            vura::writeField(record, 4, QString::number(quantity));
            vura::writeField(record, 9, QStringLiteral("DL-") + dealer);
            vura::writeField(record, 10, QStringLiteral("HCLK7"));
            vura::writeField(record, 11, QStringLiteral("B%1").arg(po + 1, 6, 10, QLatin1Char('0')));
            vura::writeField(record, 12, QStringLiteral("20260305"));
            if (file.write(record.toLatin1() + "\r\n") < 0)
                return false;
        }
    }
    return file.flush();
}

} // namespace dv::bench
