// The crash suite's driver: prepares an agency folder for one command, runs the
// command (to be stopped by the harness at a random moment), and checks the folder
// afterwards as the next start of the program would find it.
//
//   crash_driver list
//   crash_driver practice FOLDER                 makes a practice agency
//   crash_driver prepare COMMAND FOLDER STATES   a practice agency made ready; its state into STATES
//   crash_driver learn COMMAND FOLDER STATES     runs the command whole; adds the states it may leave
//   crash_driver run COMMAND FOLDER              prints READY, then runs the command
//   crash_driver verify COMMAND FOLDER STATES    the start-up's finishing steps, the consistency
//                                                check, and the state compared with STATES
//   crash_driver two-clerks server FOLDER NAME   points FOLDER at a new server database NAME
//                                                (the server DV_TEST_PGSQL names)
//   crash_driver two-clerks drop NAME            drops that database
//   crash_driver two-clerks prepare FOLDER ROUNDS   an agency ready for ROUNDS rounds of two clerks
//   crash_driver two-clerks run FOLDER CLERK ROUNDS one clerk's rounds; prints TURNED_AWAY n
//   crash_driver two-clerks check FOLDER         prints what is wrong with the books; exit 1 then
#include "app/practice_agency.h"
#include "core/clock.h"
#include "core/errors.h"
#include "crash/crash_agency.h"
#include "crash/crash_commands.h"
#include "crash/database_state.h"
#include "crash/two_clerks.h"
#include "repair/consistency_check.h"
#include "support/test_server_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <cstdio>

using namespace dv;
using namespace dv::crash;

namespace {

// Every run of the suite sees the same day, so the states of two runs compare.
const QDateTime kNow(QDate(2026, 6, 15), QTime(10, 0));

void print(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", qPrintable(text));
    std::fflush(stream);
}

QString programDirectory()
{
    return QCoreApplication::applicationDirPath();
}

QStringList currentState(CrashAgency& agency)
{
    return databaseState(agency.dm().connection(), agency.environment());
}

void appendState(const QString& statesPath, const QStringList& state)
{
    QFile file(statesPath);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        throw Error(QStringLiteral("%1 cannot be written.").arg(statesPath));
    file.write((stateLine(state) + QLatin1Char('\n')).toUtf8());
}

QList<QStringList> readStates(const QString& statesPath)
{
    QFile file(statesPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("%1 cannot be read.").arg(statesPath));
    QList<QStringList> states;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            states.append(stateFromLine(QString::fromUtf8(line)));
    return states;
}

// Exit 1 when the books do not balance.
int requireBalanced(CrashAgency& agency)
{
    const ConsistencyReport report = checkConsistency(agency.dm().connection());
    if (report.balanced())
        return 0;
    for (const QString& line : report.lines())
        print(stdout, QStringLiteral("consistency: ") + line);
    return 1;
}

int makePractice(const QString& folder)
{
    makePracticeAgency(folder, programDirectory());
    return 0;
}

int prepare(const CrashCommand& command, const QString& folder, const QString& statesPath)
{
    CrashAgency agency(programDirectory(), folder);
    agency.openDatabase();
    command.prepare(agency);
    if (requireBalanced(agency) != 0)
        return 1;
    QFile::remove(statesPath);
    appendState(statesPath, currentState(agency));
    return 0;
}

void runCommand(const CrashCommand& command, CrashAgency& agency, const UnitDone& unitDone)
{
    if (command.needsDatabase)
        agency.openDatabase();
    command.run(agency, unitDone);
    if (agency.prompter().refused())
        throw Error(QStringLiteral("The command was refused."));
}

int learn(const CrashCommand& command, const QString& folder, const QString& statesPath)
{
    CrashAgency agency(programDirectory(), folder);
    QList<QStringList> units;
    QElapsedTimer timer, unitTimer;
    qint64 recording = 0; // the time taken by the states of the units, not by the command
    timer.start();
    runCommand(command, agency, [&] {
        unitTimer.start();
        units.append(currentState(agency));
        recording += unitTimer.elapsed();
    });
    const qint64 elapsed = timer.elapsed() - recording;
    agency.closeDatabase();
    finishPendingSteps(agency);
    if (requireBalanced(agency) != 0)
        return 1;
    const QStringList after = currentState(agency);
    if (readStates(statesPath).contains(after))
        throw Error(QStringLiteral("The command changed nothing."));
    for (const QStringList& state : units)
        appendState(statesPath, state);
    if (command.fileStepOnNextRun)
        appendState(statesPath, combinedState(after, readStates(statesPath).first()));
    appendState(statesPath, after);
    print(stdout, QStringLiteral("RUNTIME %1").arg(elapsed));
    return 0;
}

int run(const CrashCommand& command, const QString& folder)
{
    CrashAgency agency(programDirectory(), folder);
    print(stdout, QStringLiteral("READY"));
    runCommand(command, agency, [] {});
    print(stdout, QStringLiteral("DONE"));
    return 0;
}

int verify(const QString& folder, const QString& statesPath)
{
    CrashAgency agency(programDirectory(), folder);
    finishPendingSteps(agency);
    int result = requireBalanced(agency);
    const QStringList state = currentState(agency);
    const QList<QStringList> accepted = readStates(statesPath);
    if (accepted.contains(state))
        return result;
    // Neither before, after nor between the command's units: show how it differs
    // from the state before and the state after.
    print(stdout, QStringLiteral("half done; against the state before:"));
    for (const QString& line : stateDifferences(state, accepted.first()))
        print(stdout, QStringLiteral("  ") + line);
    print(stdout, QStringLiteral("against the state after:"));
    for (const QString& line : stateDifferences(state, accepted.last()))
        print(stdout, QStringLiteral("  ") + line);
    return 1;
}

int usage()
{
    print(stderr,
          QStringLiteral(
              "usage: crash_driver list | practice FOLDER | prepare|learn|verify COMMAND FOLDER STATES | "
              "run COMMAND FOLDER | two-clerks ..."));
    return 2;
}

int twoClerks(const QStringList& args)
{
    const QString step = args.value(2);
    if (step == QLatin1String("drop") && args.size() == 4) {
        test::TestServerDatabase::dropDatabase(args.at(3));
        return 0;
    }
    if (args.size() < 4)
        return usage();
    CrashAgency agency(programDirectory(), args.at(3) + QLatin1Char('/'));
    if (step == QLatin1String("server") && args.size() == 5) {
        test::TestServerDatabase::createDatabase(agency.environment(), args.at(4));
        return 0;
    }
    agency.openDatabase();
    if (step == QLatin1String("prepare") && args.size() == 5) {
        prepareTwoClerks(agency, args.at(4).toInt());
        return 0;
    }
    if (step == QLatin1String("run") && args.size() == 6) {
        const int away = runClerk(agency, args.at(4).toInt(), args.at(5).toInt());
        print(stdout, QStringLiteral("TURNED_AWAY %1").arg(away));
        return 0;
    }
    if (step == QLatin1String("check")) {
        const QStringList problems = twoClerksProblems(agency);
        for (const QString& line : problems)
            print(stdout, line);
        return problems.isEmpty() ? 0 : 1;
    }
    return usage();
}

int dispatch(const QStringList& args)
{
    if (args.value(1) == QLatin1String("list")) {
        print(stdout, crashCommandNames().join(QLatin1Char(' ')));
        return 0;
    }
    if (args.value(1) == QLatin1String("two-clerks"))
        return twoClerks(args);
    if (args.value(1) == QLatin1String("practice") && args.size() == 3)
        return makePractice(args.at(2));
    if (args.size() < 4)
        return usage();
    const QString mode = args.at(1);
    const CrashCommand& command = crashCommand(args.at(2));
    QString folder = args.at(3);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (mode == QLatin1String("run"))
        return run(command, folder);
    if (args.size() < 5)
        return usage();
    if (mode == QLatin1String("prepare"))
        return prepare(command, folder, args.at(4));
    if (mode == QLatin1String("learn"))
        return learn(command, folder, args.at(4));
    if (mode == QLatin1String("verify"))
        return verify(folder, args.at(4));
    return usage();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Clock::install(std::make_shared<FixedClock>(kNow));
    try {
        return dispatch(app.arguments());
    } catch (const Error& e) {
        print(stderr, QStringLiteral("crash_driver: ") + e.message());
        return 3;
    }
}
