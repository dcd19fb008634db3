/*
 * Writes a parsed formula back as text and walks its tree. Writer renders each node kind
 * recursively, either as the user types it or as files hold it. walk visits a node first, then its
 * arguments, then its left and right operands. references and rangeReferences collect resolved
 * cells and ranges through walk, each only once. relocate shifts relative coordinates through move
 * and turns a node that leaves the sheet into a Ref error node.
 */
#include "planning/engine/Expr.h"

#include <QSet>

namespace tarvo::planning {

namespace {

QString quotedSheet(const QString &name)
{
    // The sheet name is always quoted, with inner apostrophes doubled: it's becomes 'it''s'.
    return u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString cellText(const CellPos &pos, bool colAbsolute, bool rowAbsolute)
{
    // A "$" goes before the column and/or the row when that part is absolute: row 4, column 2 with
    // both absolute gives "$C$5".
    QString out;
    if (colAbsolute)
        out += u'$';
    out += columnName(pos.col);
    if (rowAbsolute)
        out += u'$';
    out += QString::number(pos.row + 1);
    return out;
}

const char16_t *operatorSign(Expr::Kind kind)
{
    // Gives an empty sign for kinds that are not binary operators; write only calls this for
    // binary nodes.
    switch (kind) {
    case Expr::Kind::Add: return u"+";
    case Expr::Kind::Subtract: return u"-";
    case Expr::Kind::Multiply: return u"*";
    case Expr::Kind::Divide: return u"/";
    case Expr::Kind::Power: return u"^";
    case Expr::Kind::Concat: return u"&";
    case Expr::Kind::Equal: return u"=";
    case Expr::Kind::NotEqual: return u"<>";
    case Expr::Kind::Less: return u"<";
    case Expr::Kind::Greater: return u">";
    case Expr::Kind::LessEqual: return u"<=";
    case Expr::Kind::GreaterEqual: return u">=";
    default: return u"";
    }
}

class Writer
{
public:
    Writer(const SheetNameOf &sheetName, Notation notation) : m_sheetName(sheetName), m_notation(notation) {}

    void write(const Expr &e, QString &out) const
    {
        const bool file = m_notation == Notation::File;
        switch (e.kind) {
        case Expr::Kind::Number:
            // File notation always writes the literal with its decimal point. User notation writes
            // the number as typed, falling back to the literal when no typed form was stored.
            out += file || e.written.isEmpty() ? e.literal : e.written;
            return;
        case Expr::Kind::String:
            // Inner quotes are doubled: a"b is written as "a""b".
            out += u'"' + QString(e.string).replace(u'"', QStringLiteral("\"\"")) + u'"';
            return;
        case Expr::Kind::Boolean:
            out += file ? (e.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) : e.written;
            return;
        case Expr::Kind::Error:
            // File notation writes the standard error code; user notation writes the displayed
            // error text.
            out += file ? errorCode(e.error) : errorText(e.error);
            return;
        case Expr::Kind::Name:
            out += e.written;
            return;
        case Expr::Kind::Reference:
        case Expr::Kind::Range:
            if (e.hasSheet)
                out += quotedSheet(e.resolved ? m_sheetName(e.ref.sheet) : e.sheet) + u'!';
            out += cellText(e.ref.pos(), e.colAbsolute, e.rowAbsolute);
            if (e.kind == Expr::Kind::Range)
                out += u':' + cellText(e.last, e.lastColAbsolute, e.lastRowAbsolute);
            return;
        case Expr::Kind::Function: {
            // An unknown function keeps the name as written, even in file notation.
            out += file && e.function != Function::Unknown ? englishName(e.function) : e.written;
            out += u'(';
            for (std::size_t i = 0; i < e.args.size(); ++i) {
                if (i > 0)
                    out += file ? u',' : u';';
                // A null argument writes nothing, but the separators around it are still written.
                if (e.args[i])
                    write(*e.args[i], out);
            }
            out += u')';
            return;
        }
        case Expr::Kind::Paren:
            out += u'(';
            write(*e.left, out);
            out += u')';
            return;
        case Expr::Kind::Negate:
            out += u'-';
            write(*e.left, out);
            return;
        case Expr::Kind::Plus:
            out += u'+';
            write(*e.left, out);
            return;
        case Expr::Kind::Percent:
            write(*e.left, out);
            out += u'%';
            return;
        default:
            // Binary operators are written as left, sign, right with no brackets added; brackets
            // appear only where Paren nodes hold them.
            write(*e.left, out);
            out += QString::fromUtf16(operatorSign(e.kind));
            write(*e.right, out);
            return;
        }
    }

private:
    const SheetNameOf &m_sheetName;
    Notation m_notation;
};

template<typename Visit>
void walk(const Expr &e, const Visit &visit)
{
    // Pre-order traversal: a node is visited before its arguments, and its arguments before its
    // left and right operands.
    visit(e);
    for (const auto &arg : e.args) {
        if (arg)
            walk(*arg, visit);
    }
    if (e.left)
        walk(*e.left, visit);
    if (e.right)
        walk(*e.right, visit);
}

// Moves one coordinate; false when it leaves the sheet.
bool move(int &coordinate, int by, bool absolute, int limit)
{
    // An absolute coordinate does not move and never counts as leaving the sheet.
    if (absolute)
        return true;
    // The sum is computed in long so that adding a large offset cannot overflow int. The limit is
    // exclusive: row 1048575 moved by 1 reaches 1048576, which is not below MaxRows, so the move
    // fails.
    const long moved = long(coordinate) + by;
    if (moved < 0 || moved >= limit)
        return false;
    coordinate = int(moved);
    return true;
}

} // namespace

QString formulaText(const Expr &expr, const SheetNameOf &sheetName, Notation notation)
{
    QString out(u'=');
    Writer(sheetName, notation).write(expr, out);
    return out;
}

QList<CellRef> references(const Expr &expr)
{
    QList<CellRef> out;
    // The set detects duplicates while the list keeps the order in which cells are first met.
    QSet<CellRef> seen;
    walk(expr, [&](const Expr &e) {
        if (e.kind == Expr::Kind::Reference && e.resolved && !seen.contains(e.ref)) {
            seen.insert(e.ref);
            out.append(e.ref);
        }
    });
    return out;
}

QList<SheetRange> rangeReferences(const Expr &expr)
{
    QList<SheetRange> out;
    walk(expr, [&](const Expr &e) {
        if (e.kind != Expr::Kind::Range || !e.resolved)
            return;
        SheetRange range{e.ref.sheet,
                         {{std::min(e.ref.row, e.last.row), std::min(e.ref.col, e.last.col)},
                          {std::max(e.ref.row, e.last.row), std::max(e.ref.col, e.last.col)}}};
        // Duplicates are found through SheetRange's operator== on the ordered corners, so A1:B2
        // and B2:A1 are kept only once.
        if (!out.contains(range))
            out.append(range);
    });
    return out;
}

void relocate(Expr &e, int rows, int cols)
{
    // The children are moved first, since the node itself may be replaced by an error below.
    for (auto &arg : e.args) {
        if (arg)
            relocate(*arg, rows, cols);
    }
    if (e.left)
        relocate(*e.left, rows, cols);
    if (e.right)
        relocate(*e.right, rows, cols);
    if (e.kind != Expr::Kind::Reference && e.kind != Expr::Kind::Range)
        return;
    // The && short-circuits, so the first coordinate that leaves the sheet stops any further
    // moves; the whole node is replaced anyway.
    bool inside = move(e.ref.row, rows, e.rowAbsolute, MaxRows) && move(e.ref.col, cols, e.colAbsolute, MaxColumns);
    if (e.kind == Expr::Kind::Range)
        inside = inside && move(e.last.row, rows, e.lastRowAbsolute, MaxRows)
                 && move(e.last.col, cols, e.lastColAbsolute, MaxColumns);
    if (!inside) {
        // The whole node is replaced, so a range with only one corner off the sheet still becomes
        // a single Ref error. Moving A1 by one row up gives this error.
        e = Expr();
        e.kind = Expr::Kind::Error;
        e.error = ErrorCode::Ref;
    }
}

} // namespace tarvo::planning
