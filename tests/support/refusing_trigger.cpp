/*
 * Makes a table refuse a change by adding a trigger: on the local engine it is a single trigger
 * using RAISE(ABORT), and on the server it is a plpgsql function plus a row trigger that calls it.
 */
#include "support/refusing_trigger.h"

#include "database/db_connection.h"

namespace dv::test {

void refuseChanges(DbConnection& db, const QString& name, const QString& event, const QString& table,
                   const QString& message, const QString& condition)
{
    if (!db.onServer()) {
        db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                    .arg(name, event, table,
                         condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition, message));
        return;
    }
    const QString refusal = QStringLiteral("RAISE EXCEPTION '%1';").arg(message);
    // With a condition, only rows that meet it are refused, and the others pass through.
    const QString body =
        condition.isEmpty() ? refusal : QStringLiteral("IF %1 THEN %2 END IF;").arg(condition, refusal);
    // A BEFORE row trigger must return a row to let the change go on; a DELETE has only OLD, while
    // INSERT and UPDATE have NEW.
    const QString result = event == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW");
    db.exec(
        QStringLiteral("CREATE FUNCTION %1_fn() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN %2 RETURN %3; "
                       "END $$")
            .arg(name, body, result));
    db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1_fn()")
                .arg(name, event, table));
}

} // namespace dv::test
