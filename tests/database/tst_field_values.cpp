/*
 * Checks how toStorage turns a value into its stored form for a field of a given type and width,
 * and how fromStorage reads that form back. Each data row gives the field type, the width, the
 * input, the expected stored form and the expected read-back. Rows with no stored form expect
 * toStorage to throw an Error whose message begins with the field's name.
 */
#include "core/errors.h"
#include "database/field_values.h"

#include <QDate>
#include <QTest>

using namespace dv;

class TestFieldValues : public QObject
{
    Q_OBJECT

private slots:
    void storedForms_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored"); // invalid: refused
        QTest::addColumn<QVariant>("readBack");
        const auto row = [](const char* name, FieldType t, int w, QVariant v, QVariant s, QVariant r) {
            QTest::newRow(name) << int(t) << w << v << s << r;
        };
        // A null QVariant that still carries the QString type; only its null-ness is compared
        // below, against what toStorage makes of empty text.
        const QVariant null(QMetaType::fromType<QString>());
        row("text fits", FieldType::Char, 3, "ABC", "ABC", "ABC");
        row("text too long", FieldType::Char, 3, "ABCD", {}, {});
        row("empty text is NULL", FieldType::Char, 3, "", null, QString());
        row("date", FieldType::Date, 0, QDate(2026, 3, 2), "2026-03-02", QDate(2026, 3, 2));
        row("ISO date text", FieldType::Date, 0, "2026-03-02", "2026-03-02", QDate(2026, 3, 2));
        row("other date text", FieldType::Date, 0, "3/2/2026", {}, {});
        row("timestamp", FieldType::Timestamp, 0, QDateTime(QDate(2026, 3, 2), QTime(9, 5, 7)),
            "2026-03-02 09:05:07", QDateTime(QDate(2026, 3, 2), QTime(9, 5, 7)));
        row("true", FieldType::Boolean, 0, true, 1, true);
        row("false", FieldType::Boolean, 0, false, 0, false);
        // The leading space is accepted, and the text is stored as the number 42.
        row("integer text", FieldType::Integer, 0, " 42", 42, 42);
        row("not an integer", FieldType::Integer, 0, "4x", {}, {});
    }
    void storedForms()
    {
        QFETCH(int, type);
        QFETCH(int, width);
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, readBack);
        // The name IvField is fixed so the refusal check below can look for it, followed by a
        // space, at the start of the message.
        const FieldDef field{QStringLiteral("IvField"), FieldType(type), width};
        if (!stored.isValid()) {
            try {
                toStorage(field, value);
                QFAIL("the value was taken");
            } catch (const Error& e) {
                QVERIFY2(e.message().startsWith(QStringLiteral("IvField ")), qPrintable(e.message()));
            }
            return;
        }
        const QVariant s = toStorage(field, value);
        // Null-ness is compared on its own because toString gives empty text for both a null and
        // an empty value, so comparing text alone could not tell them apart.
        QCOMPARE(s.isNull(), stored.isNull());
        if (!stored.isNull())
            QCOMPARE(s.toString(), stored.toString());
        QCOMPARE(fromStorage(field, s), readBack);
    }
};

QTEST_GUILESS_MAIN(TestFieldValues)
#include "tst_field_values.moc"
