/*
 * Checks tarvo::Money, a fixed-point amount held as a 64-bit count of ten-thousandths (raw 123456
 * is 12.3456), through parsing, conversion from double, arithmetic, rounding and plain text. Each
 * step that drops digits must round halves to even. A result that doesn't fit in 64 bits must
 * throw MoneyError with one fixed message rather than give a wrong value. The last test reads
 * currency values through the store layer, where a REAL beyond the range must throw DataError. No
 * application object is made.
 */
#include "tests/common/TestMain.h"
#include "data/DataError.h"
#include "data/MoneyError.h"
#include "data/Money.h"
#include "data/StoreValue.h"

#include <QTest>

#include <functional>
#include <limits>

using tarvo::Money;
using MoneyOp = std::function<Money()>;
// Registering the std::function type lets a data column hold an operation, which the test slot
// then runs inside its own try block.
Q_DECLARE_METATYPE(MoneyOp)

namespace {
constexpr qint64 MaxRaw = std::numeric_limits<qint64>::max();   // 922337203685477.5807
constexpr qint64 MinRaw = std::numeric_limits<qint64>::min();   // -922337203685477.5808
}

class TstMoney : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void fromDouble_data();
    void fromDouble();
    void arithmetic_data();
    void arithmetic();
    void product_data();
    void product();
    void quotient_data();
    void quotient();
    void rounded_data();
    void rounded();
    void toPlainString_data();
    void toPlainString();
    void overflowIsRefused_data();
    void overflowIsRefused();
    void storedRealBeyondTheRange();
};

void TstMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("raw");

    const QChar dot = QLatin1Char('.');
    const QChar comma = QLatin1Char(',');
    QTest::newRow("four decimals") << "12.3456" << dot << true << qint64(123456);
    QTest::newRow("negative") << "-12.3456" << dot << true << qint64(-123456);
    QTest::newRow("plus sign") << "+3" << dot << true << qint64(30000);
    // With a comma as the separator a dot is accepted too, but with a dot as the separator a comma
    // is refused (see "comma not allowed").
    QTest::newRow("comma separator") << "12,5" << comma << true << qint64(125000);
    QTest::newRow("dot besides comma") << "12.5" << comma << true << qint64(125000);
    QTest::newRow("below one") << "0.5" << dot << true << qint64(5000);
    // The leading digit is optional: ".5" reads as 0.5, raw 5000.
    QTest::newRow("no leading digit") << ".5" << dot << true << qint64(5000);
    QTest::newRow("negative no leading digit") << "-,25" << comma << true << qint64(-2500);
    QTest::newRow("surrounding spaces") << "  7 " << dot << true << qint64(70000);
    // 12.34565 is exactly half a step past 12.3456, whose last digit 6 is even, so it stays; in
    // 12.34575 the 7 is odd and goes up to 12.3458.
    QTest::newRow("half, even stays") << "12.34565" << dot << true << qint64(123456);
    QTest::newRow("half, odd goes up") << "12.34575" << dot << true << qint64(123458);
    QTest::newRow("above half") << "12.345651" << dot << true << qint64(123457);
    // Only the digits past the fourth decide, and 49999 is below half, so it stays at 123456.
    QTest::newRow("below half") << "12.345649999" << dot << true << qint64(123456);
    QTest::newRow("negative half, even") << "-12.34565" << dot << true << qint64(-123456);
    QTest::newRow("negative half, odd") << "-12.34575" << dot << true << qint64(-123458);
    QTest::newRow("tiny half to zero") << "0.00005" << dot << true << qint64(0);
    // 0.00015 is 1.5 steps; 1 is odd, so it rounds up to raw 2.
    QTest::newRow("tiny half up") << "0.00015" << dot << true << qint64(2);
    // A nonzero digit far past the half makes it more than half, so 1.00005...1 rounds up to
    // 1.0001; every decimal is read, however many.
    QTest::newRow("far decimal decides") << "1.000050000000000000000000000000000001" << dot << true << qint64(10001);
    // The decimals .12345678... round above half to .1235, giving raw 9223372036854771235 without
    // overflowing on the way.
    QTest::newRow("many decimals, big value") << "922337203685477.12345678901234567890123456" << dot << true << qint64(9223372036854771235);
    QTest::newRow("largest") << "922337203685477.5807" << dot << true << MaxRaw;
    QTest::newRow("smallest") << "-922337203685477.5808" << dot << true << MinRaw;
    QTest::newRow("19 digits") << "123456789012345.6789" << dot << true << qint64(1234567890123456789);

    QTest::newRow("one over largest") << "922337203685477.5808" << dot << false << qint64(0);
    QTest::newRow("over largest, short decimals") << "922337203685477.9" << dot << false << qint64(0);
    // .58075 is a half with odd 7, so it rounds to .5808, which is one past the largest value and
    // is refused.
    QTest::newRow("rounds over largest") << "922337203685477.58075" << dot << false << qint64(0);
    QTest::newRow("one under smallest") << "-922337203685477.5809" << dot << false << qint64(0);
    // Sixteen whole digits exceed any 64-bit count of ten-thousandths.
    QTest::newRow("16 whole digits") << "9223372036854770" << dot << false << qint64(0);
    QTest::newRow("empty") << "" << dot << false << qint64(0);
    QTest::newRow("blank") << "   " << dot << false << qint64(0);
    QTest::newRow("sign only") << "-" << dot << false << qint64(0);
    QTest::newRow("separator only") << "." << dot << false << qint64(0);
    QTest::newRow("two separators") << "1.2.3" << dot << false << qint64(0);
    QTest::newRow("comma not allowed") << "1,5" << dot << false << qint64(0);
    QTest::newRow("thousands separator") << "1 000" << dot << false << qint64(0);
    QTest::newRow("exponent") << "1e5" << dot << false << qint64(0);
    QTest::newRow("letters") << "12a" << dot << false << qint64(0);
    QTest::newRow("double sign") << "--1" << dot << false << qint64(0);
    // Only ASCII digits are read; other scripts' digits are refused.
    QTest::newRow("non-ASCII digits") << QStringLiteral("\u0661\u0662") << dot << false << qint64(0);
}

void TstMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(bool, valid);
    QFETCH(qint64, raw);

    // Parsing reports refusal as an empty optional, not as MoneyError.
    const std::optional<Money> m = Money::parse(text, separator);
    QCOMPARE(m.has_value(), valid);
    if (valid)
        QCOMPARE(m->raw(), raw);
}

void TstMoney::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("raw");

    // The rows expect rounding of the double's 15-significant-digit form, not of its binary value,
    // so 0.1 and 0.1 + 0.2 come out as exact tenths.
    QTest::newRow("0.1 exactly") << 0.1 << qint64(1000);
    QTest::newRow("sum with binary noise") << (0.1 + 0.2) << qint64(3000);
    QTest::newRow("12.345") << 12.345 << qint64(123450);
    QTest::newRow("negative") << -7.25 << qint64(-72500);
    // 2.00005 reads as a half at the fifth decimal; 0 is even, so raw 20000, while 2.00015 goes up
    // to 20002.
    QTest::newRow("half at fifth decimal, even") << 2.00005 << qint64(20000);
    QTest::newRow("half at fifth decimal, odd") << 2.00015 << qint64(20002);
    // Only four decimals are kept: 1.23456789 rounds up to 1.2346.
    QTest::newRow("more decimals") << 1.23456789 << qint64(12346);
    // Below 0.0001 the 15-digit text has an exponent; halves still go to even.
    QTest::newRow("tiny half to zero") << 0.00005 << qint64(0);
    QTest::newRow("tiny negative half to zero") << -0.00005 << qint64(0);
    QTest::newRow("tiny above half") << 0.000051 << qint64(1);
    QTest::newRow("tiny below half") << 0.000049 << qint64(0);
    QTest::newRow("0.00015") << 0.00015 << qint64(2);
    // Exactly 15 significant digits, so every one of them survives into the raw value.
    QTest::newRow("15 significant digits") << 12345678901.2345 << qint64(123456789012345);
    QTest::newRow("zero") << 0.0 << qint64(0);
    // NaN gives zero, while infinity throws (see overflowIsRefused).
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void TstMoney::fromDouble()
{
    QFETCH(double, value);
    QFETCH(qint64, raw);
    QCOMPARE(Money::fromDouble(value).raw(), raw);
}

void TstMoney::arithmetic_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("aTimesCount");

    QTest::newRow("decimals") << "12.3456" << "0.0005" << "12.3461" << "12.3451" << 3 << "37.0368";
    QTest::newRow("mixed signs") << "-1" << "2.5" << "1.5" << "-3.5" << -4 << "4";
    // b is -a, so the sum is 0 and the difference is 2a; 7 × 123456789012345.6789 =
    // 864197523086419.7523 still fits.
    QTest::newRow("19 digits") << "123456789012345.6789" << "-123456789012345.6789" << "0"
                               << "246913578024691.3578" << 7 << "864197523086419.7523";
    QTest::newRow("zero") << "0" << "0" << "0" << "0" << 0 << "0";
}

void TstMoney::arithmetic()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, sum);
    QFETCH(QString, difference);
    QFETCH(int, count);
    QFETCH(QString, aTimesCount);
    const Money x = Money::parse(a).value();
    const Money y = Money::parse(b).value();

    QCOMPARE((x + y).toPlainString(), sum);
    QCOMPARE((x - y).toPlainString(), difference);
    // Negating y and then adding x must equal x - y, which checks unary minus against subtraction.
    QCOMPARE((-y + x).toPlainString(), difference);
    Money acc = x;
    acc += y;
    QCOMPARE(acc.toPlainString(), sum);
    acc -= y;
    // Subtracting y twice from x + y leaves x - y, checking the compound operators.
    acc -= y;
    QCOMPARE(acc.toPlainString(), difference);
    QCOMPARE((x * qint64(count)).toPlainString(), aTimesCount);
    // The order is checked against the doubles of the texts, which is close enough for these rows.
    QCOMPARE(x < y, a.toDouble() < b.toDouble());
    // Texts are equal only when the values are, in these rows.
    QCOMPARE(x == y, a == b);
}

void TstMoney::product_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("product");

    // Products round once to four decimals with halves to even: 12.3456 × 0.05 = 0.61728, which
    // becomes 0.6173.
    QTest::newRow("amount times rate") << "12.3456" << "0.05" << "0.6173";
    QTest::newRow("whole result") << "1000" << "0.055" << "55";
    // 1234.5 × 0.0001 = 0.12345, a half with even 4, so 0.1234; 1235.5 gives 0.12355 and goes up
    // to 0.1236.
    QTest::newRow("half, even stays") << "1234.5" << "0.0001" << "0.1234";
    QTest::newRow("half, odd goes up") << "1235.5" << "0.0001" << "0.1236";
    QTest::newRow("negative half, even") << "-1234.5" << "0.0001" << "-0.1234";
    QTest::newRow("negative half, odd") << "1235.5" << "-0.0001" << "-0.1236";
    QTest::newRow("smallest half to zero") << "0.0001" << "0.5" << "0";
    QTest::newRow("both negative") << "-2.5" << "-4" << "10";
    // The raw product 1234567890123456789 × 1800 is far past 64 bits, yet the result
    // 22222222022222.222202 fits and must come out as .2222.
    QTest::newRow("19 digits times rate") << "123456789012345.6789" << "0.18" << "22222222022222.2222";
    QTest::newRow("largest times one") << "922337203685477.5807" << "1" << "922337203685477.5807";
    QTest::newRow("largest times minus one") << "922337203685477.5807" << "-1" << "-922337203685477.5807";
}

void TstMoney::product()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, product);
    const Money x = Money::parse(a).value();
    const Money y = Money::parse(b).value();
    const Money expected = Money::parse(product).value();
    QCOMPARE((x * y).raw(), expected.raw());
    // Each product is checked in both orders.
    QCOMPARE((y * x).raw(), expected.raw());
}

void TstMoney::quotient_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("quotient");

    QTest::newRow("exact") << "15" << "4" << "3.75";
    // 1/3 is 0.33333..., which rounds down to 0.3333; 2/3 rounds up to 0.6667.
    QTest::newRow("one third rounds down") << "1" << "3" << "0.3333";
    QTest::newRow("two thirds rounds up") << "2" << "3" << "0.6667";
    // 0.0001 / 2 is half a step; 0 is even, so the result is 0, while 0.0003 / 2 = 0.00015 goes up
    // to 0.0002.
    QTest::newRow("half, even stays") << "0.0001" << "2" << "0";
    QTest::newRow("half, odd goes up") << "0.0003" << "2" << "0.0002";
    QTest::newRow("negative half, odd") << "-0.0003" << "2" << "-0.0002";
    QTest::newRow("both negative") << "-10" << "-4" << "2.5";
    QTest::newRow("negative divisor") << "10" << "-4" << "-2.5";
    // A negative divisor gives -0.00015, which rounds to even by magnitude, giving -0.0002.
    QTest::newRow("negative divisor, half to even") << "0.0003" << "-2" << "-0.0002";
    QTest::newRow("both negative, half to even") << "-0.0001" << "-2" << "0";
    // Dividing by the smallest step multiplies by 10000.
    QTest::newRow("by a fraction") << "1" << "0.0001" << "10000";
    QTest::newRow("largest by one") << "922337203685477.5807" << "1" << "922337203685477.5807";
}

void TstMoney::quotient()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, quotient);
    const Money x = Money::parse(a).value();
    const Money y = Money::parse(b).value();
    QCOMPARE((x / y).raw(), Money::parse(quotient).value().raw());
}

void TstMoney::rounded_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // rounded(n) keeps n decimals with halves to even: 12.5 gives 12 and 13.5 gives 14, the same
    // for negatives by magnitude.
    QTest::newRow("12.50 to 12") << "12.50" << 0 << "12";
    QTest::newRow("13.50 to 14") << "13.50" << 0 << "14";
    QTest::newRow("12.51 to 13") << "12.51" << 0 << "13";
    QTest::newRow("12.4999 to 12") << "12.4999" << 0 << "12";
    QTest::newRow("0.5 to 0") << "0.5" << 0 << "0";
    QTest::newRow("-12.50 to -12") << "-12.50" << 0 << "-12";
    QTest::newRow("-13.50 to -14") << "-13.50" << 0 << "-14";
    QTest::newRow("-12.51 to -13") << "-12.51" << 0 << "-13";
    QTest::newRow("-0.5 to 0") << "-0.5" << 0 << "0";
    QTest::newRow("two decimals, half even") << "12.345" << 2 << "12.34";
    QTest::newRow("two decimals, half odd") << "12.355" << 2 << "12.36";
    QTest::newRow("two decimals, above half") << "12.3451" << 2 << "12.35";
    // 9.95 is a half at the second decimal with odd 9, so it carries through the units to 10.
    QTest::newRow("one decimal, carry") << "9.95" << 1 << "10";
    // -0.0005 is a half at the fourth decimal with even 0, so it becomes 0.
    QTest::newRow("three decimals") << "-0.0005" << 3 << "0";
    // Four decimals is all Money holds, so the value is unchanged.
    QTest::newRow("four decimals unchanged") << "12.3456" << 4 << "12.3456";
    QTest::newRow("19 digits, half odd") << "123456789012345.5" << 0 << "123456789012346";
    QTest::newRow("19 digits, half even") << "123456789012344.5" << 0 << "123456789012344";
    QTest::newRow("19 digits, two decimals") << "123456789012345.6789" << 2 << "123456789012345.68";
}

void TstMoney::rounded()
{
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    const Money m = Money::parse(value).value();
    QCOMPARE(m.rounded(decimals).raw(), Money::parse(expected).value().raw());
    // roundedToWhole must agree with rounded(0) on every row.
    if (decimals == 0)
        QCOMPARE(m.roundedToWhole().raw(), Money::parse(expected).value().raw());
}

void TstMoney::toPlainString_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");

    const QChar dot = QLatin1Char('.');
    // toPlainString drops trailing zeros and writes no group separators: raw 125000 becomes 12.5.
    QTest::newRow("trailing zeros dropped") << qint64(125000) << dot << "12.5";
    QTest::newRow("whole") << qint64(30000) << dot << "3";
    QTest::newRow("hundred") << qint64(1000000) << dot << "100";
    QTest::newRow("zero") << qint64(0) << dot << "0";
    QTest::newRow("smallest step") << qint64(-1) << dot << "-0.0001";
    QTest::newRow("negative below one") << qint64(-5000) << dot << "-0.5";
    // Zeros inside the decimals stay: raw 10203 is 1.0203.
    QTest::newRow("inner zero kept") << qint64(10203) << dot << "1.0203";
    QTest::newRow("comma") << qint64(123456) << QChar(u',') << "12,3456";
    QTest::newRow("no grouping") << qint64(12345678900000) << dot << "1234567890";
    QTest::newRow("largest") << MaxRaw << dot << "922337203685477.5807";
    QTest::newRow("smallest") << MinRaw << dot << "-922337203685477.5808";
}

void TstMoney::toPlainString()
{
    QFETCH(qint64, raw);
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    const Money m = Money::fromRaw(raw);
    QCOMPARE(m.toPlainString(separator), text);
    // What toPlainString writes, parse reads back unchanged.
    QCOMPARE(Money::parse(text, separator).value().raw(), raw);
}

void TstMoney::overflowIsRefused_data()
{
    QTest::addColumn<MoneyOp>("operation");
    const Money max = Money::fromRaw(MaxRaw);
    const Money min = Money::fromRaw(MinRaw);
    // Raw 1000 is 0.1.
    const Money tenth = Money::fromRaw(1000);
    QTest::newRow("sum past the top") << MoneyOp([=] { return max + Money::fromRaw(1); });
    QTest::newRow("sum past the bottom") << MoneyOp([=] { return min + Money::fromRaw(-1); });
    QTest::newRow("difference past the bottom") << MoneyOp([=] { return min - Money::fromRaw(1); });
    // The lowest value is one step further from zero than the largest, so 0 - min can't fit.
    QTest::newRow("difference past the top") << MoneyOp([=] { return Money() - min; });
    QTest::newRow("negated lowest") << MoneyOp([=] { return -min; });
    QTest::newRow("+= past the top") << MoneyOp([=] { Money m = max; m += tenth; return m; });
    QTest::newRow("-= past the bottom") << MoneyOp([=] { Money m = min; m -= tenth; return m; });
    // 10^9 units is raw 10^13, and times 10^6 that is raw 10^19, past the top of about 9.22 ×
    // 10^18.
    QTest::newRow("times a count") << MoneyOp([=] { return Money::fromUnits(1000000000) * 1000000; });
    // One unit is raw 10000, so max/1000 units is about 9.2 × 10^19 raw.
    QTest::newRow("whole units") << MoneyOp([] { return Money::fromUnits(std::numeric_limits<qint64>::max() / 1000); });
    // 922337203685477.5807 x 1.0001: the rounded product needs more than 64 bits.
    QTest::newRow("product narrowing") << MoneyOp([=] { return max * Money::fromRaw(10001); });
    // .5807 rounds up, and 922337203685478 is one past the largest whole value.
    QTest::newRow("rounding up at the top") << MoneyOp([=] { return max.roundedToWhole(); });
    // 1e16 exceeds the largest amount, about 9.2 × 10^14.
    QTest::newRow("double too large") << MoneyOp([] { return Money::fromDouble(1e16); });
    // Dividing by 0.5 doubles the largest value.
    QTest::newRow("quotient past the top") << MoneyOp([=] { return max / Money::fromRaw(5000); });
    // Money() is zero, and division by it raises the same error as overflow.
    QTest::newRow("quotient by zero") << MoneyOp([=] { return tenth / Money(); });
    QTest::newRow("double infinite") << MoneyOp([] { return Money::fromDouble(-std::numeric_limits<double>::infinity()); });
}

void TstMoney::overflowIsRefused()
{
    QFETCH(MoneyOp, operation);
    QString message;
    try {
        // If nothing is thrown, the result goes into the message so the failed comparison shows
        // it.
        const Money wrong = operation();
        message = QStringLiteral("no error, got %1").arg(wrong.toPlainString());
    } catch (const tarvo::MoneyError &e) {
        // Its own type, still a DataError for the places that show the store's errors.
        const tarvo::DataError &asDataError = e;
        message = asDataError.message();
    }
    // Every kind of overflow, and division by zero, must give this one message.
    QCOMPARE(message, QStringLiteral("Сумма слишком велика."));
}

void TstMoney::storedRealBeyondTheRange()
{
    // SQLite turns an integer sum that leaves 64 bits into a REAL.
    using tarvo::FieldType;
    // A REAL holding a raw count that fits is read as that count: 1.5e4 becomes raw 15000, that is
    // 1.5.
    QCOMPARE(tarvo::storevalue::fromStore(QVariant(1.5e4), FieldType::Currency).value<Money>().raw(), 15000);
    // 1e19 and -9.3e18 lie outside the 64-bit range of about ±9.22 × 10^18 and must throw instead
    // of being cast.
    QVERIFY_THROWS_EXCEPTION(tarvo::DataError,
                             tarvo::storevalue::fromStore(QVariant(1e19), FieldType::Currency));
    QVERIFY_THROWS_EXCEPTION(tarvo::DataError,
                             tarvo::storevalue::fromStore(QVariant(-9.3e18), FieldType::Currency));
}

// Registers under the file's base name, tst_money, with no application object.
TARVO_TEST_APPLESS_MAIN(TstMoney)
#include "tst_money.moc"
