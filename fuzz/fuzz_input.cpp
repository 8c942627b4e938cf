#include "fuzz_input.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <memory>
#include <stdexcept>

namespace dv::fuzz {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the fuzz input to " + path.toStdString());
}

void emptyFolder(const QString& folder)
{
    QDir dir(folder);
    dir.removeRecursively();
    QDir().mkpath(folder);
}

} // namespace dv::fuzz

// The readers expect a Qt application (the program's folder, the SQL drivers, fonts for the
// printed layouts), offscreen. It is made once, before the first input, and lives until the
// fuzzer exits.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}
