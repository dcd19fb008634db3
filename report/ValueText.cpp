/*
 * Formats a data-layer value for print. Null or invalid values give an empty string. The
 * DecimalText format swaps the full stop of a plain decimal for the locale's separator. Every
 * other value gets a field type from its metatype and goes to storevalue::displayText with the
 * format and locale.
 */
#include "report/ValueText.h"

#include "data/DateTime.h"
#include "data/Money.h"
#include "data/StoreValue.h"

#include <QRegularExpression>

namespace tarvo::report {

QString valueText(const QVariant &value, const QString &format, const QLocale &locale)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (format == QLatin1String(DecimalText)) {
        // A number the store hands over as text, written with a full stop.
        static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
        QString text = value.toString();
        // Only a whole string such as "-3.33" matches; "3.", ".5", "1e5" and "3.33 kg" print
        // unchanged.
        if (decimal.match(text).hasMatch())
            text.replace(QLatin1Char('.'), locale.decimalPoint());
        return text;
    }
    // Any metatype not listed below, such as a string, is handed over as Text.
    FieldType type = FieldType::Text;
    const int id = value.typeId();
    if (id == QMetaType::fromType<Money>().id())
        type = FieldType::Currency;
    else if (id == QMetaType::fromType<DateTime>().id())
        type = FieldType::DateTime;
    else if (id == QMetaType::Double || id == QMetaType::Float)
        type = FieldType::Float;
    else if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt
             || id == QMetaType::ULongLong)
        type = FieldType::Integer;
    else if (id == QMetaType::Bool)
        type = FieldType::Boolean;
    return storevalue::displayText(value, type, format, locale);
}

} // namespace tarvo::report
