/*
 * Converts field values between the raw QVariants the store returns, the program's typed values
 * (Money, DateTime, qlonglong, bool, double, QString) and display text. typeFromDeclared picks a
 * FieldType from a column's declared SQL type. fromStore reads raw values into typed ones,
 * throwing DataError for unreadable data, and badRowText frames such an error with its row.
 * convert coerces program or user values to a field's type, and toStore turns typed values into
 * bound form: Money as its raw integer, dates as ISO text, bool as 1/0. The two-argument toStore
 * chains convert and then toStore, and displayText formats typed values for the user.
 */
#include "data/StoreValue.h"

#include "data/DataError.h"
#include "data/DateTime.h"
#include "data/Formats.h"
#include "data/Money.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <limits>

namespace tarvo::storevalue {

// Substrings are tested in order, so the first hit decides. "TIMESTAMP" gives DateTime, "SMALLINT"
// gives Integer, "VARCHAR(50)" gives Text and "DOUBLE PRECISION" gives Float. "NUMERIC" or
// "DECIMAL" matches none of them and falls through to the fallback.
FieldType typeFromDeclared(const QByteArray &declType, QMetaType fallback)
{
    const QByteArray t = declType.toUpper();
    if (!t.isEmpty()) {
        if (t.contains("CURRENCY") || t.contains("MONEY"))
            return FieldType::Currency;
        if (t.contains("DATE") || t.contains("TIME"))
            return FieldType::DateTime;
        if (t.contains("BOOL"))
            return FieldType::Boolean;
        if (t.contains("INT"))
            return FieldType::Integer;
        if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB"))
            return FieldType::Text;
        if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB"))
            return FieldType::Float;
    }
    // Used when the declared type is empty or unrecognised. Any meta type other than the integer
    // kinds, double and bool reads as Text.
    switch (fallback.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return FieldType::Integer;
    case QMetaType::Double:
        return FieldType::Float;
    case QMetaType::Bool:
        return FieldType::Boolean;
    default:
        return FieldType::Text;
    }
}

namespace {

// A whole number of a floating-point value, rounded half away from zero;
// a value beyond 64 bits is refused, never wrapped.
qint64 wholeOf(double value)
{
    // The negated comparison also refuses NaN, since every comparison with NaN is false.
    // 9223372036854775808.0 is 2^63, the first double outside qint64, so llround never overflows.
    // For example, 2.5 gives 3 and -2.5 gives -3.
    if (!(std::fabs(value) < 9223372036854775808.0))
        throw DataError(QStringLiteral("Число %1 не помещается в целое поле.").arg(value, 0, 'g', 17));
    return std::llround(value);
}

// A stored value as the message shows it: texts in full up to a length.
QString shown(const QVariant &raw)
{
    // Blobs are shown by their size only. Doubles are shown with 15 significant digits, so 0.1
    // reads "0.1". Text longer than 40 characters is cut to 40 plus an ellipsis.
    if (raw.typeId() == QMetaType::QByteArray)
        return QStringLiteral("двоичные данные, %1 байт").arg(raw.toByteArray().size());
    const QString text = raw.typeId() == QMetaType::Double ? QString::number(raw.toDouble(), 'g', 15)
                                                           : raw.toString();
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}

DataError notADate(const QVariant &raw)
{
    return DataError(QStringLiteral("в базе данных записано «%1», а это не дата от 01.01.0100 до 31.12.9999.")
                         .arg(shown(raw)));
}

DataError notAnAmount(const QVariant &raw)
{
    return DataError(QStringLiteral("в базе данных записано «%1», а это не сумма.").arg(shown(raw)));
}

} // namespace

QString badRowText(const QString &error, qsizetype row, const QString &firstField, const QVariant &firstValue,
                   const QString &field)
{
    // The zero-based row is shown one-based. The first field's value is added to identify the row,
    // except when the failing field is the first field itself or that value is null.
    QString which = QStringLiteral("строка %1").arg(row + 1);
    if (field != firstField && !firstValue.isNull())
        which += QStringLiteral(" (%1 = %2)").arg(firstField, shown(firstValue));
    return QStringLiteral("Значение поля «%1» не читается (%2): %3 Исправьте запись в базе данных или "
                          "восстановите её из резервной копии.")
        .arg(field, which, error);
}

QVariant fromStore(const QVariant &raw, FieldType type)
{
    // An invalid or null raw value reads as a null QVariant for every type.
    if (!raw.isValid() || raw.isNull())
        return QVariant();
    switch (type) {
    // Other raw types go through toLongLong, which gives 0 for text that is not a number.
    case FieldType::Integer:
        // 64 bits, as SQLite keeps integers: a count or sum above 2^31 reads
        // back exactly.
        if (raw.typeId() == QMetaType::Double)
            return QVariant(qlonglong(wholeOf(raw.toDouble())));
        return QVariant(qlonglong(raw.toLongLong()));
    case FieldType::Text:
        return QVariant(raw.toString());
    case FieldType::Currency:
        // The store keeps ten-thousandths as integers; a REAL here is an
        // expression of them and is rounded to the nearest count.
        if (raw.typeId() == QMetaType::Double) {
            // SQLite turns an integer sum or product that leaves 64 bits
            // into a REAL: an amount beyond the range, never to be wrapped.
            const double d = raw.toDouble();
            if (!(std::fabs(d) < 9223372036854775808.0))
                Money::throwTooLarge();
            return QVariant::fromValue(Money::fromRaw(std::llround(d)));
        }
        // Text must be an integer count of ten-thousandths: "125000" reads as 12.50, while "12.50"
        // is refused as not an amount.
        if (raw.typeId() == QMetaType::QString) {
            bool ok = false;
            const qint64 v = raw.toString().toLongLong(&ok);
            if (ok)
                return QVariant::fromValue(Money::fromRaw(v));
            throw notAnAmount(raw);
        }
        if (raw.typeId() == QMetaType::QByteArray)
            throw notAnAmount(raw);
        return QVariant::fromValue(Money::fromRaw(raw.toLongLong()));
    // Text is false only when it is "0" or empty, so "false" reads as true. Numbers are true when
    // non-zero.
    case FieldType::Boolean:
        if (raw.typeId() == QMetaType::QString)
            return QVariant(raw.toString() != QLatin1String("0") && !raw.toString().isEmpty());
        return QVariant(raw.toLongLong() != 0);
    // Text must parse as ISO. Any other value goes through DateTime's double constructor and must
    // give a valid date, or the read fails.
    case FieldType::DateTime: {
        if (raw.typeId() == QMetaType::QString) {
            if (auto d = DateTime::fromIso(raw.toString()))
                return QVariant::fromValue(*d);
            throw notADate(raw);
        }
        if (raw.typeId() == QMetaType::QByteArray)
            throw notADate(raw);
        const DateTime d(raw.toDouble());
        if (!d.isValid())
            throw notADate(raw);
        return QVariant::fromValue(d);
    }
    // Text that is not a number gives 0.
    case FieldType::Float:
        return QVariant(raw.toDouble());
    }
    return QVariant();
}

namespace {

DataError cannotConvert(const QVariant &value)
{
    return DataError(QStringLiteral("Значение «%1» не подходит для поля.").arg(value.toString()));
}

} // namespace

// Meant for values from the program rather than from the store: invalid and null values give null,
// and unparseable text throws cannotConvert.
QVariant convert(const QVariant &value, FieldType type)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int id = value.typeId();
    const bool isMoney = id == QMetaType::fromType<Money>().id();
    const bool isDate = id == QMetaType::fromType<DateTime>().id();
    switch (type) {
    case FieldType::Integer:
        if (isMoney)
            return QVariant(qlonglong(value.value<Money>().roundedToWhole().raw() / Money::Scale));
        if (id == QMetaType::Double)
            return QVariant(qlonglong(wholeOf(value.toDouble())));
        // Text is trimmed and then parsed strictly, so " 42 " gives 42 while "4.2" throws.
        if (id == QMetaType::QString) {
            bool ok = false;
            const qlonglong v = value.toString().trimmed().toLongLong(&ok);
            if (!ok)
                throw cannotConvert(value);
            return QVariant(v);
        }
        return QVariant(qlonglong(value.toLongLong()));
    case FieldType::Text:
        if (isMoney)
            return QVariant(value.value<Money>().toPlainString());
        if (isDate)
            return QVariant(value.value<DateTime>().toIso());
        return QVariant(value.toString());
    // Text is parsed with the default locale's decimal separator. A plain number is taken as whole
    // units through fromUnits, unlike fromStore, where an integer is a raw stored count.
    case FieldType::Currency:
        if (isMoney)
            return value;
        if (id == QMetaType::Double)
            return QVariant::fromValue(Money::fromDouble(value.toDouble()));
        if (id == QMetaType::QString) {
            if (auto m = Money::parse(value.toString(), QLocale().decimalPoint().at(0)))
                return QVariant::fromValue(*m);
            throw cannotConvert(value);
        }
        return QVariant::fromValue(Money::fromUnits(value.toLongLong()));
    // QVariant's own rule applies: text is false when it is empty, "0" or "false", and true
    // otherwise.
    case FieldType::Boolean:
        return QVariant(value.toBool());
    case FieldType::DateTime:
        if (isDate)
            return value;
        if (id == QMetaType::QDate)
            return QVariant::fromValue(DateTime::fromDate(value.toDate()));
        if (id == QMetaType::QDateTime)
            return QVariant::fromValue(DateTime::fromDateTime(value.toDateTime()));
        if (id == QMetaType::QString) {
            if (auto d = DateTime::fromIso(value.toString()))
                return QVariant::fromValue(*d);
            throw cannotConvert(value);
        }
        // Not checked for validity here; toStore refuses an out-of-range date before anything is
        // bound.
        return QVariant::fromValue(DateTime(value.toDouble()));
    case FieldType::Float:
        if (isMoney)
            return QVariant(value.value<Money>().toDouble());
        if (isDate)
            return QVariant(value.value<DateTime>().days());
        return QVariant(value.toDouble());
    }
    return QVariant();
}

// Money is bound as its raw integer, which fromStore's Currency branch reads back through fromRaw,
// so amounts round-trip exactly. QDate becomes yyyy-MM-dd. Other types are bound unchanged.
QVariant toStore(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int id = value.typeId();
    if (id == QMetaType::fromType<Money>().id())
        return QVariant(qlonglong(value.value<Money>().raw()));
    if (id == QMetaType::fromType<DateTime>().id()) {
        const DateTime d = value.value<DateTime>();
        if (!d.isValid())
            throw DataError(QStringLiteral("Дата вне диапазона от 01.01.0100 до 31.12.9999: изменения не сохранены."));
        return QVariant(d.toIso());
    }
    if (id == QMetaType::QDate)
        return QVariant(value.toDate().toString(Qt::ISODate));
    if (id == QMetaType::Bool)
        return QVariant(value.toBool() ? 1 : 0);
    return value;
}

// Converting first brings text or numbers entered for a field into that field's type, so
// conversion errors are thrown before anything is bound.
QVariant toStore(const QVariant &value, FieldType type)
{
    return toStore(convert(value, type));
}

QString displayText(const QVariant &value, FieldType type, const QString &format,
                    const QLocale &locale)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (type) {
    case FieldType::Integer:
        return QString::number(value.toLongLong());
    case FieldType::Text:
        return value.toString();
    case FieldType::Currency: {
        const Money m = value.value<Money>();
        if (format == QLatin1String("#.00"))
            return fmt::moneyHash00(m, locale);
        if (format == QLatin1String("currency"))
            return fmt::currency(m, locale);
        return fmt::moneyPlain(m, locale);
    }
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("Да") : QStringLiteral("Нет");
    case FieldType::DateTime: {
        const DateTime d = value.value<DateTime>();
        // With an empty format, the time is added when it is at least one second past midnight.
        // For example, 14:30:00 appends " 14:30:00", while midnight or under a second shows the
        // date only. "shortdate" always shows the date alone.
        if (format.isEmpty() || format == QLatin1String("shortdate")) {
            QString text = fmt::shortDate(d, locale);
            const QTime t = d.toDateTime().time();
            if (format.isEmpty() && t.msecsSinceStartOfDay() >= 1000)
                text += QLatin1Char(' ') + locale.toString(t, QStringLiteral("HH:mm:ss"));
            return text;
        }
        return fmt::date(d, format, locale);
    }
    // With "#.00" or "currency", a float goes through Money::fromDouble and is formatted like an
    // amount.
    case FieldType::Float:
        if (format == QLatin1String("#.00"))
            return fmt::moneyHash00(Money::fromDouble(value.toDouble()), locale);
        if (format == QLatin1String("currency"))
            return fmt::currency(Money::fromDouble(value.toDouble()), locale);
        return fmt::floatGeneral(value.toDouble(), locale);
    }
    return QString();
}

} // namespace tarvo::storevalue
