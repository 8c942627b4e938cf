#include "host/received_orders.h"

#include "core/errors.h"
#include "database/data_module.h"
#include "dealers/order_import.h"
#include "host/host_file_names.h"
#include "host/pending_file_lines.h"

#include <QDir>
#include <QRegularExpression>

namespace dv {

namespace {

int appendPendingOrders(DataModule& dm, const QString& reportsFolder)
{
    return appendPendingLines(dm.connection(), pendingOrderRecords(),
                              hostFilePath(reportsFolder, orderFileName()));
}

// The order files that the transfer screen of older versions set aside while it was
// open ("ORD" and six characters), left behind when the program was stopped.
QStringList strandedOrderFiles(const QString& reportsFolder)
{
    static const QRegularExpression setAsideName(QStringLiteral("^ORD[A-Za-z0-9]{6}$"));
    QStringList names = QDir(reportsFolder).entryList(QDir::Files, QDir::Name);
    names.removeIf([](const QString& name) { return !setAsideName.match(name).hasMatch(); });
    return names;
}

void storeOrders(DataModule& dm, const HostFileStamp& stamp, const QByteArray& contents)
{
    dm.runCommand([&] {
        recordHandledHostFile(dm.connection(), stamp, QStringLiteral("order"));
        storePendingLines(dm.connection(), pendingOrderRecords(), hostFileRecordLines(contents));
    });
}

} // namespace

int takeReceivedOrders(DataModule& dm, const HostFileStamp& stamp, const QByteArray& contents,
                       const QString& reportsFolder)
{
    storeOrders(dm, stamp, contents);
    return appendPendingOrders(dm, reportsFolder);
}

int finishPendingOrders(DataModule& dm, const QString& reportsFolder)
{
    int appended = appendPendingOrders(dm, reportsFolder);
    // Before the first sign-in of a new database its own tables do not exist yet.
    if (!dm.connection().tableExists(pendingOrderRecords().table))
        return appended;
    for (const QString& name : strandedOrderFiles(reportsFolder)) {
        const QString path = hostFilePath(reportsFolder, name);
        const HostFileContents file = readHostFile(path);
        if (!file.readWhole())
            throw Error(QStringLiteral("%1 could not be read: %2").arg(path, file.problem));
        // Recorded under its own name, so that a stop before it is renamed takes it in once.
        const HostFileStamp stamp = stampOf(name, file.bytes);
        if (!isHandledHostFile(dm.connection(), stamp))
            storeOrders(dm, stamp, file.bytes);
        appended += appendPendingOrders(dm, reportsFolder);
        setAsideHostFile(path);
    }
    return appended;
}

} // namespace dv
