/*
 * Checks tarvo::DateTime against fixed day numbers counted from 30.12.1899, with the time of day
 * as the fraction. It covers conversions to and from QDate, QDateTime and ISO text, and the range
 * of values that count as valid. Each slot reads the rows of its _data twin, and initTestCase pins
 * the time zone first so every case runs the same way on every machine. No application object is
 * made.
 */
#include "tests/common/TestMain.h"
#include "data/DateTime.h"

#include <QTest>

#include <cstdlib>
#include <ctime>
#include <limits>

using tarvo::DateTime;

// The day numbers below were computed apart from this code, as the number of
// days between 30.12.1899 and the date in the proleptic Gregorian calendar.
class TstDateTime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dayNumbers_data();
    void dayNumbers();
    void wholeDays_data();
    void wholeDays();
    void fromDateTime_data();
    void fromDateTime();
    void fromIso_data();
    void fromIso();
    void toIsoRoundTrip_data();
    void toIsoRoundTrip();
    void range_data();
    void range();
};

void TstDateTime::initTestCase()
{
    // A zone with daylight-saving gaps in its past (Moscow, 1981-2010), so that
    // reading and writing a wall-clock time must not pass through local time.
    qputenv("TZ", "Europe/Moscow");
    // tzset makes the C library reread TZ after qputenv; without it the process may keep the zone
    // it started with, and the daylight-saving rows would test nothing.
    tzset();
}

void TstDateTime::dayNumbers_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("days");

    QTest::newRow("day 0") << QDate(1899, 12, 30) << 0;
    QTest::newRow("day before") << QDate(1899, 12, 29) << -1;
    QTest::newRow("1.1.1900") << QDate(1900, 1, 1) << 2;
    // 1.3.1900 is 61 because 1900 has no 29 February: 1.1.1900 is day 2, 1.2 is day 33, and 28
    // more days give 61.
    QTest::newRow("1.3.1900, no 29.2.1900") << QDate(1900, 3, 1) << 61;
    QTest::newRow("1.1.1970") << QDate(1970, 1, 1) << 25569;
    QTest::newRow("29.2.2000") << QDate(2000, 2, 29) << 36585;
    QTest::newRow("1.1.2026") << QDate(2026, 1, 1) << 46023;
    QTest::newRow("31.3.2026") << QDate(2026, 3, 31) << 46112;
    QTest::newRow("31.12.9999") << QDate(9999, 12, 31) << 2958465;
}

void TstDateTime::dayNumbers()
{
    QFETCH(QDate, date);
    QFETCH(int, days);

    const DateTime d = DateTime::fromDate(date);
    // Whole dates carry no fraction, so the day count must equal the integer exactly, not just
    // nearly.
    QCOMPARE(d.days(), double(days));
    QCOMPARE(d.wholeDays(), days);
    QCOMPARE(DateTime(double(days)).date(), date);
}

void TstDateTime::wholeDays_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<int>("whole");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");

    QTest::newRow("evening") << 46112.75 << 46112 << QDate(2026, 3, 31) << QTime(18, 0);
    // 0.9999 of a day is 86391.36 seconds, which is 23:59:51.360; the time keeps milliseconds
    // instead of rounding to the next minute.
    QTest::newRow("just before midnight") << 46112.9999 << 46112 << QDate(2026, 3, 31) << QTime(23, 59, 51, 360);
    QTest::newRow("noon of day 0") << 0.5 << 0 << QDate(1899, 12, 30) << QTime(12, 0);
    // Truncation, not flooring: before the epoch the fraction is the time of
    // the day the whole part names.
    QTest::newRow("before the epoch") << -1.25 << -1 << QDate(1899, 12, 29) << QTime(6, 0);
    // -0.5 truncates to whole day 0 with half a day left over, so it reads as noon on 30.12.1899,
    // the same as 0.5.
    QTest::newRow("negative half") << -0.5 << 0 << QDate(1899, 12, 30) << QTime(12, 0);
    QTest::newRow("whole day") << 2.0 << 2 << QDate(1900, 1, 1) << QTime(0, 0);
}

void TstDateTime::wholeDays()
{
    QFETCH(double, days);
    QFETCH(int, whole);
    QFETCH(QDate, date);
    QFETCH(QTime, time);

    const DateTime d(days);
    QCOMPARE(d.wholeDays(), whole);
    QCOMPARE(d.date(), date);
    // dateOnly keeps the truncated whole part, so -1.25 becomes -1 rather than -2.
    QCOMPARE(d.dateOnly().days(), double(whole));
    QCOMPARE(d.toDateTime().date(), date);
    QCOMPARE(d.toDateTime().time(), time);
}

void TstDateTime::fromDateTime_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<double>("days");

    QTest::newRow("midnight") << QDateTime(QDate(2026, 3, 31), QTime(0, 0)) << 46112.0;
    QTest::newRow("six in the evening") << QDateTime(QDate(2026, 3, 31), QTime(18, 0)) << 46112.75;
    // Six in the morning of day -1 is -1 - 0.25; the minus sign covers the fraction as well as the
    // whole part.
    QTest::newRow("before the epoch") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
}

void TstDateTime::fromDateTime()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(double, days);
    QCOMPARE(DateTime::fromDateTime(dateTime).days(), days);
}

void TstDateTime::fromIso_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("days");

    QTest::newRow("date") << "2026-03-31" << true << 46112.0;
    QTest::newRow("date and time") << "2026-03-31 18:00:00" << true << 46112.75;
    QTest::newRow("with T") << "2026-03-31T06:00:00" << true << 46112.25;
    QTest::newRow("without seconds") << "2026-03-31 12:00" << true << 46112.5;
    QTest::newRow("surrounding spaces") << " 2026-03-31 " << true << 46112.0;
    QTest::newRow("before the epoch") << "1899-12-29 06:00:00" << true << -1.25;
    // 02:30 did not exist in Moscow on 25.3.1990; the stored value is still valid.
    QTest::newRow("in a daylight-saving gap") << "1990-03-25 02:30:00" << true << 32957.0 + 2.5 / 24.0;

    // For invalid rows the days column is never read; 0.0 only fills it.
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("not a date") << "abc" << false << 0.0;
    QTest::newRow("30 February") << "2026-02-30" << false << 0.0;
    QTest::newRow("hour 25") << "2026-03-31 25:00:00" << false << 0.0;
    QTest::newRow("bad separator") << "2026-03-31X14:05:00" << false << 0.0;
    QTest::newRow("display form") << "31.03.2026" << false << 0.0;
}

void TstDateTime::fromIso()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, days);

    const std::optional<DateTime> d = DateTime::fromIso(text);
    QCOMPARE(d.has_value(), valid);
    if (valid)
        QVERIFY2(std::abs(d->days() - days) < 1e-9, qPrintable(QString::number(d->days(), 'f', 12)));
}

void TstDateTime::toIsoRoundTrip_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("iso");

    QTest::newRow("date only") << 46112.0 << "2026-03-31";
    QTest::newRow("day 0") << 0.0 << "1899-12-30";
    // 14:05 is 50700 seconds, and 50700/86400 of a day; toIso writes seconds whenever there is a
    // time part and writes the date alone otherwise.
    QTest::newRow("time of day") << 46112.0 + (14 * 3600 + 5 * 60) / 86400.0 << "2026-03-31 14:05:00";
    QTest::newRow("before the epoch") << -1.25 << "1899-12-29 06:00:00";
    QTest::newRow("in a daylight-saving gap") << 32957.0 + 2.5 / 24.0 << "1990-03-25 02:30:00";
    QTest::newRow("last day") << 2958465.0 << "9999-12-31";
    // 86399/86400 is the last whole second of 31.12.9999, the top of the valid range.
    QTest::newRow("last second") << 2958465.0 + 86399.0 / 86400.0 << "9999-12-31 23:59:59";
    QTest::newRow("first day") << -657434.0 << "0100-01-01";
}

void TstDateTime::toIsoRoundTrip()
{
    QFETCH(double, days);
    QFETCH(QString, iso);

    QCOMPARE(DateTime(days).toIso(), iso);
    // Reading the written text back checks that fromIso accepts every form toIso produces, and
    // that the value survives within 1e-9.
    const std::optional<DateTime> back = DateTime::fromIso(iso);
    QVERIFY(back.has_value());
    QCOMPARE(back->toIso(), iso);
    QVERIFY(std::abs(back->days() - days) < 1e-9);
}

// The program's dates run from 01.01.0100 to 31.12.9999. A value beyond
// them, as a damaged store may hold, has no day, no text and no undefined
// behaviour (a day count beyond 2^31 or NaN cast to int).
void TstDateTime::range_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<bool>("valid");
    QTest::newRow("first day") << -657434.0 << true;
    // -657434.5 still truncates to -657434, the first day, so it is noon of 01.01.0100 and valid.
    QTest::newRow("first day, noon") << -657434.5 << true;
    QTest::newRow("the day before") << -657435.0 << false;
    QTest::newRow("last day, last second") << 2958465.99999 << true;
    QTest::newRow("year 10000") << 2958466.0 << false;
    // 2^31 is one past the largest int, where a plain cast would be undefined; here it must simply
    // be invalid.
    QTest::newRow("beyond 2^31") << 2147483648.0 << false;
    QTest::newRow("below -2^31") << -2147483649.0 << false;
    QTest::newRow("far beyond any calendar") << 1e300 << false;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
}

void TstDateTime::range()
{
    QFETCH(double, days);
    QFETCH(bool, valid);
    const DateTime d(days);
    QCOMPARE(d.isValid(), valid);
    QCOMPARE(d.date().isValid(), valid);
    QCOMPARE(d.toIso().isEmpty(), !valid);
    if (valid)
        QCOMPARE(d.wholeDays(), int(days));
    else
        QCOMPARE(d.wholeDays(), 0);
    if (valid)
        QCOMPARE(DateTime::fromIso(d.toIso())->wholeDays(), d.wholeDays());
}

// Registers under the file's base name, tst_datetime, with no application object.
TARVO_TEST_APPLESS_MAIN(TstDateTime)
#include "tst_datetime.moc"
