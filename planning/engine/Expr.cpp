#include "planning/engine/Expr.h"

#include <QSet>

namespace tarvo::planning {

namespace {

QString quotedSheet(const QString &name)
{
    return u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\'';
}

void write(const Expr &e, const SheetNameOf &sheetName, QString &out)
{
    switch (e.kind) {
    case Expr::Kind::Number:
        out += e.literal;
        return;
    case Expr::Kind::Reference:
        if (e.hasSheet)
            out += quotedSheet(e.resolved ? sheetName(e.ref.sheet) : e.sheet) + u'!';
        if (e.colAbsolute)
            out += u'$';
        out += columnName(e.ref.col);
        if (e.rowAbsolute)
            out += u'$';
        out += QString::number(e.ref.row + 1);
        return;
    case Expr::Kind::Paren:
        out += u'(';
        write(*e.left, sheetName, out);
        out += u')';
        return;
    case Expr::Kind::Negate:
        out += u'-';
        write(*e.left, sheetName, out);
        return;
    case Expr::Kind::Plus:
        out += u'+';
        write(*e.left, sheetName, out);
        return;
    case Expr::Kind::Percent:
        write(*e.left, sheetName, out);
        out += u'%';
        return;
    case Expr::Kind::Add:
    case Expr::Kind::Subtract:
    case Expr::Kind::Multiply:
    case Expr::Kind::Divide: {
        static constexpr char16_t Signs[] = {u'+', u'-', u'*', u'/'};
        write(*e.left, sheetName, out);
        out += QChar(Signs[int(e.kind) - int(Expr::Kind::Add)]);
        write(*e.right, sheetName, out);
        return;
    }
    }
}

void collect(const Expr &e, QList<CellRef> &out, QSet<CellRef> &seen)
{
    if (e.kind == Expr::Kind::Reference) {
        if (e.resolved && !seen.contains(e.ref)) {
            seen.insert(e.ref);
            out.append(e.ref);
        }
        return;
    }
    if (e.left)
        collect(*e.left, out, seen);
    if (e.right)
        collect(*e.right, out, seen);
}

} // namespace

QString formulaText(const Expr &expr, const SheetNameOf &sheetName)
{
    QString out(u'=');
    write(expr, sheetName, out);
    return out;
}

QList<CellRef> references(const Expr &expr)
{
    QList<CellRef> out;
    QSet<CellRef> seen;
    collect(expr, out, seen);
    return out;
}

} // namespace tarvo::planning
