#include "dealers/shipping.h"

#include "core/log_file.h"
#include "core/vocabularies.h"

namespace dv {

bool ShippingTemplate::shippable() const
{
    return tagType != QLatin1String("T") && !retired;
}

int ShippingTemplate::caseSize() const
{
    return dv::caseSize(tagType);
}

ShippingTemplate shippingTemplate(const DbConnection&, int templateId)
{
    ShippingTemplate tpl;
    tpl.templateId = templateId;
    return tpl;
}

ShipmentStart firstAvailableSerial(const DbConnection&, const ShippingTemplate&)
{
    return {};
}

QString shipmentEndSerial(const DbConnection&, const ShippingTemplate&, const ShipmentStart&, int)
{
    return {};
}

QString noInventoryText(const QString& description)
{
    return QStringLiteral("No inventory available\r\r") + description;
}

QString quantityRangeText(int limit)
{
    return QStringLiteral("Quanity Must Be Between \r1 and ") + QString::number(limit);
}

QString titlesCannotBeShippedText()
{
    return QStringLiteral("Titles cannot be shipped to dealers");
}

ShipmentOutcome shipManualOrder(DataModule&, Prompter&, LogFile&, int, int, int)
{
    return {};
}

ShipmentOutcome shipOrderLine(DataModule&, Prompter&, LogFile&, int)
{
    return {};
}

std::unique_ptr<LogFile> openDetailErrorLog(const QString& logsFolder)
{
    auto log = std::make_unique<LogFile>(logsFolder);
    log->setFileName(QStringLiteral("DetailErr.log"));
    log->setFolder(logsFolder);
    log->setTimeStamped(true);
    return log;
}

} // namespace dv
