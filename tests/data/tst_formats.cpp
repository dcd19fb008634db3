/*
 * Checks the text helpers in tarvo::fmt with Russian, US and German locales passed to every call:
 * plain money, money to two decimals, currency, date patterns, the locale's short date with its
 * parsing, and a general float form. Values come from money() and day(), which build them through
 * Money::parse and DateTime::fromDate, so a fault in those shows up here as well. initTestCase
 * sets a French default that no expected text uses, so a helper that reads the default locale
 * instead of its argument fails visibly.
 */
#include "tests/common/TestMain.h"
#include "data/Formats.h"

#include <QTest>

#include <limits>

using tarvo::DateTime;
using tarvo::Money;
namespace fmt = tarvo::fmt;

// Every case names its locale; nothing depends on the machine's locale.
namespace {
QLocale ru() { return QLocale(QLocale::Russian, QLocale::Russia); }
QLocale us() { return QLocale(QLocale::English, QLocale::UnitedStates); }
QLocale de() { return QLocale(QLocale::German, QLocale::Germany); }

// The Russian group separator and the space before the currency symbol are
// no-break spaces, written "_" in the expected texts.
QString nb(const QString &text) { return QString(text).replace(u'_', QChar(0x00A0)); }

// value() throws std::bad_optional_access if the text doesn't parse, so a bad row fails while the
// data is built; the texts here all use a dot.
Money money(const char *text) { return Money::parse(QString::fromLatin1(text)).value(); }
// A whole date with no time of day.
DateTime day(int y, int m, int d) { return DateTime::fromDate(QDate(y, m, d)); }
}

class TstFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void moneyPlain_data();
    void moneyPlain();
    void moneyHash00_data();
    void moneyHash00();
    void currency_data();
    void currency();
    void date_data();
    void date();
    void shortDate_data();
    void shortDate();
    void parseShortDate_data();
    void parseShortDate();
    void floatGeneral_data();
    void floatGeneral();
};

void TstFormats::initTestCase()
{
    // A default locale unlike both pinned ones shows any use of it.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void TstFormats::moneyPlain_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Money>("value");
    QTest::addColumn<QString>("text");

    // moneyPlain writes up to four decimals, drops trailing zeros and never groups digits: 3.0000
    // becomes "3".
    QTest::newRow("ru decimals") << ru() << money("12.5") << "12,5";
    QTest::newRow("ru four decimals") << ru() << money("-0.0001") << "-0,0001";
    QTest::newRow("ru whole") << ru() << money("3.0000") << "3";
    QTest::newRow("ru no grouping") << ru() << money("1234567.89") << "1234567,89";
    // The largest raw value, 9223372036854775807, read as four decimals, is 922337203685477,5807;
    // every digit must survive.
    QTest::newRow("ru 19 digits") << ru() << Money::fromRaw(std::numeric_limits<qint64>::max()) << "922337203685477,5807";
    QTest::newRow("us decimals") << us() << money("12.5") << "12.5";
    QTest::newRow("us no grouping") << us() << money("-1234567.89") << "-1234567.89";
}

void TstFormats::moneyPlain()
{
    QFETCH(QLocale, locale);
    QFETCH(Money, value);
    QFETCH(QString, text);
    QCOMPARE(fmt::moneyPlain(value, locale), text);
}

void TstFormats::moneyHash00_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Money>("value");
    QTest::addColumn<QString>("text");

    // moneyHash00 always writes two decimals and no leading zero before the separator for amounts
    // below one, so 0.5 becomes ",50" and -0.5 becomes "-,50".
    QTest::newRow("ru half") << ru() << money("0.5") << ",50";
    QTest::newRow("ru zero") << ru() << money("0") << ",00";
    QTest::newRow("ru negative half") << ru() << money("-0.5") << "-,50";
    // 12.345 lies exactly halfway, and 4 is even, so it stays 12,34; 12.355 has odd 5 and goes up
    // to 12,36.
    QTest::newRow("ru half even stays") << ru() << money("12.345") << "12,34";
    QTest::newRow("ru half odd goes up") << ru() << money("12.355") << "12,36";
    QTest::newRow("ru above half") << ru() << money("12.3451") << "12,35";
    QTest::newRow("ru negative half even") << ru() << money("-12.345") << "-12,34";
    // 0.995 is a half with odd 9, so it carries into the units and gives "1,00", with the leading
    // digit back.
    QTest::newRow("ru rounds up to one") << ru() << money("0.995") << "1,00";
    // 0.985 is a half with even 8 and stays 0.98, so no leading zero appears.
    QTest::newRow("ru stays below one") << ru() << money("0.985") << ",98";
    // -0.004 rounds to zero, and the sign goes with it: ",00", not "-,00".
    QTest::newRow("ru negative rounds to zero") << ru() << money("-0.004") << ",00";
    QTest::newRow("ru no grouping") << ru() << money("1234567.5") << "1234567,50";
    // A double would turn this into ...477,62.
    QTest::newRow("ru 19 digits") << ru() << Money::fromRaw(std::numeric_limits<qint64>::max()) << "922337203685477,58";
    QTest::newRow("us half") << us() << money("0.5") << ".50";
    QTest::newRow("us negative half") << us() << money("-0.5") << "-.50";
    QTest::newRow("us half odd goes up") << us() << money("12.355") << "12.36";
}

void TstFormats::moneyHash00()
{
    QFETCH(QLocale, locale);
    QFETCH(Money, value);
    QFETCH(QString, text);
    QCOMPARE(fmt::moneyHash00(value, locale), text);
}

void TstFormats::currency_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Money>("value");
    QTest::addColumn<QString>("text");

    // currency groups digits, unlike the two plain forms, and writes two decimals with the symbol
    // after a no-break space in the Russian locale.
    QTest::newRow("ru grouped") << ru() << money("1234.5") << nb(u"1_234,50_\u20BD"_qs);
    QTest::newRow("ru zero") << ru() << money("0") << nb(u"0,00_\u20BD"_qs);
    QTest::newRow("ru below one") << ru() << money("0.5") << nb(u"0,50_\u20BD"_qs);
    QTest::newRow("ru negative") << ru() << money("-1234.5") << nb(u"-1_234,50_\u20BD"_qs);
    // Halves go to even here too: 0.025 stays 0,02, and 0.015 goes up to the same 0,02.
    QTest::newRow("ru half even stays") << ru() << money("0.025") << nb(u"0,02_\u20BD"_qs);
    QTest::newRow("ru half odd goes up") << ru() << money("0.015") << nb(u"0,02_\u20BD"_qs);
    // A negative amount that rounds to zero shows no minus sign.
    QTest::newRow("ru negative rounds to zero") << ru() << money("-0.004") << nb(u"0,00_\u20BD"_qs);
    QTest::newRow("ru millions") << ru() << money("1234567.125") << nb(u"1_234_567,12_\u20BD"_qs);
    QTest::newRow("ru 19 digits") << ru() << money("123456789012345.6789")
                                  << nb(u"123_456_789_012_345,68_\u20BD"_qs);
    // A double would turn this into ...477,62.
    QTest::newRow("ru largest") << ru() << Money::fromRaw(std::numeric_limits<qint64>::max())
                                << nb(u"922_337_203_685_477,58_\u20BD"_qs);
    QLocale ruNoGroups = ru();
    // Group separators appear even when the locale's options ask to omit them, so currency takes
    // grouping from the locale's separator, not from its options.
    ruNoGroups.setNumberOptions(QLocale::OmitGroupSeparator);
    QTest::newRow("ru grouped whatever the options") << ruNoGroups << money("1234.5")
                                                     << nb(u"1_234,50_\u20BD"_qs);

    QTest::newRow("us grouped") << us() << money("1234.5") << "$1,234.50";
    // The US locale writes negative amounts in parentheses rather than with a minus sign.
    QTest::newRow("us negative") << us() << money("-1234.5") << "($1,234.50)";
    // 0.005 is a half with even 0, so it rounds down to $0.00.
    QTest::newRow("us below one") << us() << money("0.005") << "$0.00";
    QTest::newRow("us largest") << us() << Money::fromRaw(std::numeric_limits<qint64>::max())
                                << "$922,337,203,685,477.58";
    // The German locale groups with dots, uses a decimal comma and puts the euro sign after a
    // no-break space.
    QTest::newRow("de grouped") << de() << money("-1234567.5") << nb(u"-1.234.567,50_\u20AC"_qs);
}

void TstFormats::currency()
{
    QFETCH(QLocale, locale);
    QFETCH(Money, value);
    QFETCH(QString, text);
    QCOMPARE(fmt::currency(value, locale), text);
}

void TstFormats::date_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<DateTime>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");

    // In these patterns m means month, not minute: d/dd is the day, m/mm the month number, mmm and
    // mmmm the short and full month name, ddd and dddd the weekday, yy and yyyy the year.
    const DateTime march31 = day(2026, 3, 31);
    QTest::newRow("ru dd.mm.yyyy") << ru() << march31 << "dd.mm.yyyy" << "31.03.2026";
    QTest::newRow("ru leading zeros") << ru() << day(2026, 1, 5) << "dd.mm.yyyy" << "05.01.2026";
    QTest::newRow("ru no leading zeros") << ru() << day(2026, 1, 5) << "d.m.yy" << "5.1.26";
    // A fraction of 0.99 is late evening of the same day and must not move the date.
    QTest::newRow("ru time of day ignored") << ru() << DateTime(march31.days() + 0.99) << "dd.mm.yyyy" << "31.03.2026";
    // A default-made DateTime is day 0, 30.12.1899.
    QTest::newRow("ru day 0") << ru() << DateTime() << "dd.mm.yyyy" << "30.12.1899";
    QTest::newRow("ru short month") << ru() << march31 << "dd mmm yyyy" << QStringLiteral("31 мар. 2026");
    // For May the short name has no trailing dot, unlike March, so the text must come from the
    // locale rather than from cutting the full name.
    QTest::newRow("ru short month May") << ru() << day(2026, 5, 1) << "dd mmm yyyy" << QStringLiteral("01 мая 2026");
    // mmmm gives the full month name capitalized, as used standing alone.
    QTest::newRow("ru full month") << ru() << march31 << "mmmm" << QStringLiteral("Март");
    QTest::newRow("ru full month May") << ru() << day(2026, 5, 1) << "mmmm" << QStringLiteral("Май");
    QTest::newRow("ru year") << ru() << march31 << "yyyy" << "2026";
    // The Cyrillic letters in the pattern are not pattern letters and are copied through
    // unchanged.
    QTest::newRow("ru month - year") << ru() << march31 << QStringLiteral("mmmm - yyyy года")
                                     << QStringLiteral("Март - 2026 года");
    QTest::newRow("ru month year dot") << ru() << day(2025, 12, 1) << QStringLiteral("mmmm yyyy года.")
                                       << QStringLiteral("Декабрь 2025 года.");
    // Letters with no separators between them still split into day, month and year by their runs.
    QTest::newRow("ru run without separators") << ru() << march31 << "ddmmyyyy" << "31032026";
    // 31.3.2026 is a Tuesday; the Russian weekday name stays lower-case.
    QTest::newRow("ru weekday") << ru() << march31 << "dddd" << QStringLiteral("вторник");

    QTest::newRow("us dd.mm.yyyy") << us() << march31 << "dd.mm.yyyy" << "31.03.2026";
    QTest::newRow("us short month") << us() << march31 << "dd mmm yyyy" << "31 Mar 2026";
    QTest::newRow("us full month") << us() << march31 << "mmmm yyyy" << "March 2026";
    QTest::newRow("us weekday") << us() << march31 << "ddd, d" << "Tue, 31";
}

void TstFormats::date()
{
    QFETCH(QLocale, locale);
    QFETCH(DateTime, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(fmt::date(value, pattern, locale), text);
}

void TstFormats::shortDate_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<DateTime>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");

    QTest::newRow("ru") << ru() << day(2026, 3, 31) << "dd.MM.yyyy" << "31.03.2026";
    QTest::newRow("ru leading zeros") << ru() << day(2026, 1, 5) << "dd.MM.yyyy" << "05.01.2026";
    QTest::newRow("ru time of day ignored") << ru() << DateTime(46112.75) << "dd.MM.yyyy" << "31.03.2026";
    // The US short form is month first with no leading zeros, so 5 January gives 1/5/2026.
    QTest::newRow("us") << us() << day(2026, 3, 31) << "M/d/yyyy" << "3/31/2026";
    QTest::newRow("us single digits") << us() << day(2026, 1, 5) << "M/d/yyyy" << "1/5/2026";
    // The German short form has a two-digit year of its own.
    QTest::newRow("de") << de() << day(1999, 12, 31) << "dd.MM.yyyy" << "31.12.1999";
}

void TstFormats::shortDate()
{
    QFETCH(QLocale, locale);
    QFETCH(DateTime, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);

    // Besides the pattern and the text, each row checks that parseShortDate reads the text back to
    // the same day, with the time of day dropped.
    QCOMPARE(fmt::shortDatePattern(locale), pattern);
    QCOMPARE(fmt::shortDate(value, locale), text);
    const std::optional<DateTime> back = fmt::parseShortDate(text, locale);
    QVERIFY(back.has_value());
    QCOMPARE(back->days(), value.dateOnly().days());
}

void TstFormats::parseShortDate_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QDate>("date");

    QTest::newRow("ru") << ru() << "31.03.2026" << true << QDate(2026, 3, 31);
    // Surrounding spaces are trimmed before parsing.
    QTest::newRow("ru spaces") << ru() << " 31.03.2026 " << true << QDate(2026, 3, 31);
    // Single-digit day and month are accepted though the pattern writes two digits.
    QTest::newRow("ru without leading zeros") << ru() << "5.3.2026" << true << QDate(2026, 3, 5);
    QTest::newRow("ru leap day") << ru() << "29.02.2024" << true << QDate(2024, 2, 29);
    QTest::newRow("ru 31 February") << ru() << "31.02.2026" << false << QDate();
    // A date is refused when it doesn't exist in the calendar, here 29 February in a common year.
    QTest::newRow("ru 29 February, no leap year") << ru() << "29.02.2026" << false << QDate();
    QTest::newRow("ru day 32") << ru() << "32.01.2026" << false << QDate();
    QTest::newRow("ru month 13") << ru() << "01.13.2026" << false << QDate();
    // A two-digit year is refused, so the century is never guessed.
    QTest::newRow("ru two-digit year") << ru() << "31.03.26" << false << QDate();
    QTest::newRow("ru letters") << ru() << "abc" << false << QDate();
    QTest::newRow("ru empty") << ru() << "" << false << QDate();
    // The whole text must be a date; a trailing character makes it invalid.
    QTest::newRow("ru trailing text") << ru() << "31.03.2026x" << false << QDate();
    // Parsing follows the given locale only: the Russian locale refuses the US month-first order.
    QTest::newRow("ru month first") << ru() << "3/31/2026" << false << QDate();
    QTest::newRow("us") << us() << "3/31/2026" << true << QDate(2026, 3, 31);
    QTest::newRow("us with zeros") << us() << "03/05/2026" << true << QDate(2026, 3, 5);
    // In the US locale 31 is read as the month and refused.
    QTest::newRow("us day first") << us() << "31/3/2026" << false << QDate();
    QTest::newRow("us 30 February") << us() << "2/30/2026" << false << QDate();
}

void TstFormats::parseShortDate()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QDate, date);

    const std::optional<DateTime> d = fmt::parseShortDate(text, locale);
    QCOMPARE(d.has_value(), valid);
    if (valid)
        QCOMPARE(d->date(), date);
}

void TstFormats::floatGeneral_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // floatGeneral keeps 15 significant digits, so the binary noise in 0.1 + 0.2
    // (0.30000000000000004) is rounded away, and it writes no group separators.
    QTest::newRow("ru tenth") << ru() << 0.1 << "0,1";
    QTest::newRow("ru binary noise hidden") << ru() << (0.1 + 0.2) << "0,3";
    QTest::newRow("ru two and a half") << ru() << 2.5 << "2,5";
    QTest::newRow("ru hundred") << ru() << 100.0 << "100";
    QTest::newRow("ru zero") << ru() << 0.0 << "0";
    // Negative zero is written without a sign.
    QTest::newRow("ru negative zero") << ru() << -0.0 << "0";
    QTest::newRow("ru no grouping") << ru() << -1234567.125 << "-1234567,125";
    QTest::newRow("ru third") << ru() << 1.0 / 3.0 << "0,333333333333333";
    // At 15 significant digits 2/3 ends in a rounded 7.
    QTest::newRow("ru two thirds, last digit rounded") << ru() << 2.0 / 3.0 << "0,666666666666667";
    QTest::newRow("ru 15 digits") << ru() << 999999999999999.0 << "999999999999999";
    // 1e15 has 16 digits, one more than fits, so it switches to an exponent with a capital E and
    // no plus sign or leading zeros.
    QTest::newRow("ru 1E15") << ru() << 1e15 << "1E15";
    QTest::newRow("ru 1E20") << ru() << 1e20 << "1E20";
    // 123456789012345678 is rounded to 15 significant digits and written with the locale's decimal
    // comma before the exponent.
    QTest::newRow("ru large with digits") << ru() << 123456789012345678.0 << "1,23456789012346E17";
    QTest::newRow("ru small fixed") << ru() << 0.00001 << "0,00001";
    // Fixed notation stops at 0.00001; one more zero after the point gives 1E-6.
    QTest::newRow("ru small exponent") << ru() << 0.000001 << "1E-6";
    QTest::newRow("ru small negative exponent") << ru() << -1.5e-7 << "-1,5E-7";
    QTest::newRow("us tenth") << us() << 0.1 << "0.1";
    QTest::newRow("us no grouping") << us() << 1234.5 << "1234.5";
    QTest::newRow("us 1E20") << us() << 1e20 << "1E20";
}

void TstFormats::floatGeneral()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(fmt::floatGeneral(value, locale), text);
}

// Registers under the file's base name, tst_formats, with no application object.
TARVO_TEST_APPLESS_MAIN(TstFormats)
#include "tst_formats.moc"
