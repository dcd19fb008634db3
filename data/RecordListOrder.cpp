// The list's statement: its text, its parameters (of its own or its
// master's fields), and its order: the order line of its text, written by
// the data layer from a field name it knows, the name quoted wherever the
// store could read it otherwise.

#include "data/RecordList.h"

#include "data/Collation.h"
#include "data/DataError.h"
#include "data/DataSetSql.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace tarvo {

namespace {

// A name the store reads as that column's name only: a plain word (Latin
// letters, digits and underscores, not starting with a digit) that is none
// of the store's own words.
bool isPlainName(const QString &name)
{
    static const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!word.match(name).hasMatch())
        return false;
    const QByteArray latin1 = name.toLatin1();
    return sqlite3_keyword_check(latin1.constData(), int(latin1.size())) == 0;
}

// The name as the store reads it whatever it holds: a plain name as it is
// (the way the lists' statements and their readers spell it), any other in
// double quotes with a quote inside doubled.
QString quotedName(const QString &name)
{
    if (isPlainName(name))
        return name;
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

using dataset::sameName;
using dataset::translate;

void RecordList::setSql(const QStringList &lines)
{
    m_sql = lines;
    m_sort.reset();
}

QStringList RecordList::paramNames() const
{
    return translate(sqlText()).names;
}

void RecordList::setParam(const QString &name, const QVariant &value)
{
    for (auto &p : m_params) {
        if (sameName(p.first, name)) {
            p.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

QVariant RecordList::param(const QString &name) const
{
    for (const auto &p : m_params) {
        if (sameName(p.first, name))
            return p.second;
    }
    return QVariant();
}

QVariant RecordList::paramValueFor(const QString &name) const
{
    if (m_master && m_master->fieldIndex(name) >= 0) {
        if (!m_master->isActive() || m_master->row() < 0)
            return QVariant();
        return m_master->value(name);
    }
    return param(name);
}


QString RecordList::orderByLine(const QString &field, bool descending, bool text)
{
    QString line = QString::fromLatin1(collation::OrderByPrefix) + quotedName(field);
    if (text)
        line += QString::fromLatin1(collation::CollateSuffix);
    if (descending)
        line += QString::fromLatin1(collation::DescendingSuffix);
    return line;
}

void RecordList::setOrderBy(const QString &field, bool descending)
{
    // The field as the last read gave it, else as a persistent definition
    // declares it: only a column of the statement can order the store's rows
    // (the store would read a quoted name it does not know as a text, and
    // sort by nothing).
    const FieldDef *def = nullptr;
    const int index = fieldIndex(field);
    if (index >= 0) {
        def = &m_fields.at(index);
    } else {
        for (const FieldDef &d : std::as_const(m_defs)) {
            if (dataset::sameName(d.name, field)) {
                def = &d;
                break;
            }
        }
    }
    if (!def || def->kind != FieldKind::Data)
        throw DataError(QStringLiteral("Набор данных «%1» не может быть упорядочен по полю «%2».")
                            .arg(objectName(), field));
    QStringList lines = m_sql.mid(0, 1);
    lines << orderByLine(def->name, descending, def->type == FieldType::Text);
    setSql(lines);
    m_sort = KeyReader::Sort{def->name, descending};
}

} // namespace tarvo
