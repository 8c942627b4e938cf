#pragma once

#include <QString>
#include <QTemporaryDir>

namespace dv::test {

// A fresh application data directory for one test: <temp>/dvapc/, with
// DVAPC_HOME pointing at it while the object lives.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_path; }       // ends in "/"
    QString root() const { return m_dir.path(); } // the temporary folder around it

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_previous;
};

} // namespace dv::test
