// A small program that the tests run as another user, or several times at once, to
// probe what the settings files and the data folder allow:
//   file_probe write FILE KEY VALUE          one write into section APPLICATION
//   file_probe write-many FILE PREFIX COUNT  COUNT writes PREFIX1=1 ... PREFIXn=n
//   file_probe claim FOLDER                  claims the folder as the program does
// An error is printed in one line on stderr. Exit 0 on success, 1 on failure, 2 on misuse.
#include "core/errors.h"
#include "core/ini_file.h"
#include "core/single_instance.h"

#include <QCoreApplication>
#include <cstdio>

using namespace dv;

namespace {

int claim(const QString& folder)
{
    SingleInstance instance(folder);
    switch (instance.claim()) {
    case SingleInstance::Claim::Claimed:
        std::puts("claimed");
        return 0;
    case SingleInstance::Claim::OtherCopyRuns:
        std::puts("another copy runs");
        return 0;
    case SingleInstance::Claim::FolderUnusable:
        break;
    }
    std::fprintf(stderr, "%s\n", qPrintable(instance.problem()));
    return 1;
}

int writeMany(const QString& path, const QString& prefix, int count)
{
    IniFile file(path);
    for (int n = 1; n <= count; ++n)
        file.write(prefix + QString::number(n), n, QString(), IniValueKind::Integer);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 4 && args[0] == QLatin1String("write")) {
            IniFile(args[1]).write(args[2], args[3]);
            return 0;
        }
        if (args.size() == 4 && args[0] == QLatin1String("write-many"))
            return writeMany(args[1], args[2], args[3].toInt());
        if (args.size() == 2 && args[0] == QLatin1String("claim"))
            return claim(args[1]);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::fprintf(stderr,
                 "usage: file_probe write FILE KEY VALUE | write-many FILE PREFIX COUNT | claim FOLDER\n");
    return 2;
}
