#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace dv::fuzz {

// One fuzzer input as bytes.
inline QByteArray input(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as the text a reader takes from a file: Latin-1, as the host writes.
inline QString latin1(const uint8_t* data, size_t size)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Writes `bytes` to `path`, replacing it; throws when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);

// Feeds the input to the `run` of a target whose fixture (a database, folders) is made on the
// first input and kept for every later one.
template <class Target> int runOnFixture(const uint8_t* data, size_t size)
{
    static Target target;
    target.run(input(data, size));
    return 0;
}

// Empties `folder` (and makes it when missing), so that one input never sees the files
// another left behind.
void emptyFolder(const QString& folder);

} // namespace dv::fuzz
