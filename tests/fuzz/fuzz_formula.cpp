// The formula engine through the workbook: lexer, parser, evaluator and
// recalculation.
//
// Input: six value cells (A1:C2), then formulas separated by ";" for the
// cells A3, B3, C3, A4, ... Properties:
// - no formula text makes the engine fail; a formula it cannot read is
//   refused and leaves its cell as it was;
// - a formula made only of arithmetic (numbers, cell names, + - * /, unary
//   signs, %, brackets) has the value a second, simple evaluator gives it
//   from the values of the cells it names;
// - recalculation after changes gives what entering the final contents
//   into a new workbook gives, in any order (workbooks holding a reference
//   cycle are left out: which cells a cycle reaches is checked elsewhere).

#include "planning/engine/CellRef.h"
#include "planning/engine/Value.h"
#include "planning/engine/Workbook.h"
#include "tests/fuzz/FuzzInput.h"

#include <QList>

#include <cmath>
#include <optional>

using namespace tarvo::planning;
using tarvo::fuzz::Input;

namespace {

constexpr int ValueCells = 6;
constexpr int MaxFormulas = 8;

CellRef valueCell(int i)
{
    return {0, i / 3, i % 3};
}

CellRef formulaCell(int i)
{
    return {0, 2 + i / 3, i % 3};
}

// The simple evaluator: recursive descent over the formula's text, the same
// precedence (+ - loosest, then * /, then unary signs, then %, then numbers,
// names and brackets), operators grouping from the left. It answers nothing
// (nullopt) for any text beyond plain arithmetic.
class Oracle
{
public:
    Oracle(const QString &text, const Workbook &book) : m_text(text), m_book(book) {}

    std::optional<Value> run()
    {
        std::optional<Value> v = sum();
        skipBlanks();
        if (!v || m_pos != m_text.size())
            return std::nullopt;
        return v->isEmpty() ? Value(0.0) : *v;
    }

private:
    static Value operand(const Value &v)
    {
        if (v.isEmpty())
            return 0.0;
        if (v.isText())
            return ErrorCode::Value;
        // A comparison's TRUE and FALSE count as 1 and 0 in arithmetic.
        if (v.isBoolean())
            return v.truth() ? 1.0 : 0.0;
        return v;
    }
    static Value number(double x)
    {
        if (!std::isfinite(x))
            return ErrorCode::Num;
        return x == 0.0 ? 0.0 : x;
    }
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == u' ')
            ++m_pos;
    }
    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    static Value binary(QChar op, const Value &left, const Value &right)
    {
        const Value a = operand(left);
        const Value b = operand(right);
        if (a.isError())
            return a;
        if (b.isError())
            return b;
        switch (op.unicode()) {
        case u'+':
            return number(a.number() + b.number());
        case u'-':
            return number(a.number() - b.number());
        case u'*':
            return number(a.number() * b.number());
        default:
            if (b.number() == 0.0)
                return ErrorCode::Div0;
            return number(a.number() / b.number());
        }
    }
    std::optional<Value> sum()
    {
        std::optional<Value> v = product();
        while (v) {
            QChar op;
            if (take(u'+'))
                op = u'+';
            else if (take(u'-'))
                op = u'-';
            else
                break;
            const std::optional<Value> r = product();
            if (!r)
                return std::nullopt;
            v = binary(op, *v, *r);
        }
        return v;
    }
    std::optional<Value> product()
    {
        std::optional<Value> v = unary();
        while (v) {
            QChar op;
            if (take(u'*'))
                op = u'*';
            else if (take(u'/'))
                op = u'/';
            else
                break;
            const std::optional<Value> r = unary();
            if (!r)
                return std::nullopt;
            v = binary(op, *v, *r);
        }
        return v;
    }
    std::optional<Value> unary()
    {
        if (take(u'-')) {
            const std::optional<Value> v = unary();
            if (!v)
                return std::nullopt;
            const Value x = operand(*v);
            return x.isError() ? x : number(-x.number());
        }
        if (take(u'+'))
            return unary();
        return percent();
    }
    std::optional<Value> percent()
    {
        std::optional<Value> v = primary();
        while (v && take(u'%')) {
            const Value x = operand(*v);
            v = x.isError() ? x : number(x.number() / 100.0);
        }
        return v;
    }
    std::optional<Value> primary()
    {
        skipBlanks();
        if (take(u'(')) {
            std::optional<Value> v = sum();
            if (!v || !take(u')'))
                return std::nullopt;
            return v;
        }
        const qsizetype start = m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] >= u'0' && m_text[m_pos] <= u'9') {
            while (m_pos < m_text.size() && m_text[m_pos] >= u'0' && m_text[m_pos] <= u'9')
                ++m_pos;
            if (m_pos + 1 < m_text.size() && m_text[m_pos] == u'.' && m_text[m_pos + 1] >= u'0'
                && m_text[m_pos + 1] <= u'9') {
                ++m_pos;
                while (m_pos < m_text.size() && m_text[m_pos] >= u'0' && m_text[m_pos] <= u'9')
                    ++m_pos;
            }
            bool ok = false;
            const double x = m_text.mid(start, m_pos - start).toDouble(&ok);
            // toDouble refuses a literal beyond the range of numbers.
            return ok ? number(x) : Value(ErrorCode::Num);
        }
        // A cell name of the first columns and rows: A1 .. C9.
        if (m_pos + 1 < m_text.size() && m_text[m_pos] >= u'A' && m_text[m_pos] <= u'C' && m_text[m_pos + 1] >= u'1'
            && m_text[m_pos + 1] <= u'9' && (m_pos + 2 >= m_text.size() || !m_text[m_pos + 2].isLetterOrNumber())) {
            const CellRef ref{0, m_text[m_pos + 1].unicode() - u'1', m_text[m_pos].unicode() - u'A'};
            m_pos += 2;
            return m_book.value(ref);
        }
        return std::nullopt;
    }

    QString m_text;
    const Workbook &m_book;
    qsizetype m_pos = 0;
};

QString describe(const Value &v)
{
    if (v.isNumber())
        return QString::number(v.number(), 'g', 17);
    if (v.isText())
        return QLatin1Char('"') + v.text() + QLatin1Char('"');
    if (v.isError())
        return errorText(v.error());
    if (v.isBoolean())
        return booleanText(v.truth());
    return QStringLiteral("(empty)");
}

bool same(const Value &a, const Value &b)
{
    if (a.isNumber() && b.isNumber())
        return a.number() == b.number();
    return a == b;
}

void putValue(Workbook &book, const CellRef &ref, uint8_t kind, double number)
{
    switch (kind % 5) {
    case 0:
        book.clear(ref);
        break;
    case 1:
        book.setText(ref, QStringLiteral("текст"));
        break;
    case 2:
        book.setFormula(ref, QStringLiteral("=1/0"));
        break;
    default:
        book.setNumber(ref, number);
        break;
    }
}

bool hasCycle(const Workbook &book, int formulas)
{
    for (int i = 0; i < formulas; ++i) {
        const Value v = book.value(formulaCell(i));
        if (v.isError() && v.error() == ErrorCode::Circular)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    uint8_t kinds[ValueCells];
    double numbers[ValueCells];
    for (int i = 0; i < ValueCells; ++i) {
        kinds[i] = in.byte();
        const double x = in.value<double>();
        numbers[i] = std::isfinite(x) ? x : double(kinds[i]);
    }
    const uint8_t changed = in.byte();
    QStringList formulas = in.rest().split(QLatin1Char(';'));
    if (formulas.size() > MaxFormulas)
        formulas.resize(MaxFormulas);

    // Built step by step: values, formulas, then one value changed again.
    Workbook stepwise;
    stepwise.addSheet(QStringLiteral("Лист1"));
    for (int i = 0; i < ValueCells; ++i)
        putValue(stepwise, valueCell(i), kinds[i] == 0 ? 3 : 0, numbers[i] + 1.0);
    QList<bool> accepted;
    for (int i = 0; i < formulas.size(); ++i) {
        const CellRef ref = formulaCell(i);
        const bool ok = !stepwise.setFormula(ref, QLatin1Char('=') + formulas[i]).has_value();
        accepted << ok;
        // A refused formula leaves the cell as it was: empty.
        if (!ok)
            TARVO_FUZZ_CHECK(!stepwise.cell(ref), formulas[i]);
    }
    for (int i = 0; i < ValueCells; ++i)
        putValue(stepwise, valueCell(i), kinds[i], numbers[i]);
    const int again = changed % ValueCells;
    putValue(stepwise, valueCell(again), kinds[again] + 3, numbers[again] * 2.0);
    putValue(stepwise, valueCell(again), kinds[again], numbers[again]);

    // The same final contents entered at once, formulas first and in reverse.
    Workbook whole;
    whole.addSheet(QStringLiteral("Лист1"));
    for (int i = int(formulas.size()) - 1; i >= 0; --i) {
        if (accepted[i])
            TARVO_FUZZ_CHECK(!whole.setFormula(formulaCell(i), QLatin1Char('=') + formulas[i]).has_value(),
                             formulas[i]);
    }
    for (int i = ValueCells - 1; i >= 0; --i)
        putValue(whole, valueCell(i), kinds[i], numbers[i]);

    if (hasCycle(stepwise, int(formulas.size())) || hasCycle(whole, int(formulas.size())))
        return 0;
    for (int i = 0; i < formulas.size(); ++i) {
        if (!accepted[i])
            continue;
        const CellRef ref = formulaCell(i);
        const std::optional<Value> expected = Oracle(formulas[i], whole).run();
        if (expected)
            TARVO_FUZZ_CHECK(same(whole.value(ref), *expected),
                             QStringLiteral("=%1 gives %2, the simple evaluator %3")
                                 .arg(formulas[i], describe(whole.value(ref)), describe(*expected)));
    }
    for (int i = 0; i < formulas.size(); ++i) {
        const CellRef ref = formulaCell(i);
        TARVO_FUZZ_CHECK(same(stepwise.value(ref), whole.value(ref)),
                         QStringLiteral("%1: =%2 recalculated %3, computed anew %4")
                             .arg(cellName(ref.pos()), formulas[i], describe(stepwise.value(ref)),
                                  describe(whole.value(ref))));
    }
    return 0;
}
