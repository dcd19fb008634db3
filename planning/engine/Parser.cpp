/*
 * Turns formula text into an expression tree. parse rejects overlong text, tokenizes it and hands
 * the token list to a Reader that descends from comparisons through concatenation, sums, products
 * and powers to signs, per cent and single operands. Each level returns an owning pointer; a null
 * one means the first error is already stored in the reader, and every caller passes the null up
 * unchanged so run returns that error. A depth counter bounds the recursion from brackets, signs
 * and function calls. Sheet names are resolved through the caller's lookup.
 */
#include "planning/engine/Parser.h"

#include "planning/engine/Lexer.h"

#include <algorithm>

namespace tarvo::planning {

namespace {

// Brackets nested deeper than this are refused rather than risking the stack.
constexpr int MaxDepth = 200;
// The longest formula spreadsheet programs accept; it also bounds how deep a
// chain of operators nests.
constexpr int MaxFormulaLength = 8192;

class Reader
{
public:
    // Keeps references to the tokens and to the sheet lookup, so both must outlive run; parse
    // keeps them alive for the whole call. sheet is the sheet the formula is on.
    Reader(const QList<Token> &tokens, int sheet, const Parser::SheetIndexOf &sheetIndex)
        : m_tokens(tokens), m_sheet(sheet), m_sheetIndex(sheetIndex)
    {
    }

    Parser::Result run()
    {
        // An empty or all-blank formula gives only the End token.
        if (peek().type == Token::Type::End)
            return FormulaError{0, QStringLiteral("Формула пуста.")};
        auto expr = comparison();
        if (!expr)
            return m_error;
        // After a complete expression, the leftover token picks the message: an extra ")", a
        // separator outside any call, or two operands with no operator between them, as in "1 2".
        if (peek().type == Token::Type::RParen)
            return FormulaError{peek().position, QStringLiteral("Лишняя закрывающая скобка «)».")};
        if (peek().type == Token::Type::Separator)
            return FormulaError{peek().position, QStringLiteral("Знак «%1» стоит вне скобок функции.").arg(peek().text)};
        if (peek().type != Token::Type::End)
            return FormulaError{peek().position,
                                QStringLiteral("Ожидается знак действия перед «%1».").arg(peek().text)};
        return expr;
    }

private:
    using Ptr = std::unique_ptr<Expr>;
    using Level = Ptr (Reader::*)();

    // No rule takes the End token, so the index never runs past the list.
    const Token &peek() const { return m_tokens[m_index]; }
    const Token &take() { return m_tokens[m_index++]; }

    Ptr fail(qsizetype position, const QString &message)
    {
        m_error = {position, message};
        return nullptr;
    }

    static Ptr node(Expr::Kind kind, Ptr left, Ptr right = nullptr)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->left = std::move(left);
        e->right = std::move(right);
        return e;
    }

    // Each token type passed to binary has a kind here, which the dereference in binary relies on.
    static std::optional<Expr::Kind> binaryKind(Token::Type type)
    {
        switch (type) {
        case Token::Type::Equal: return Expr::Kind::Equal;
        case Token::Type::NotEqual: return Expr::Kind::NotEqual;
        case Token::Type::Less: return Expr::Kind::Less;
        case Token::Type::Greater: return Expr::Kind::Greater;
        case Token::Type::LessEqual: return Expr::Kind::LessEqual;
        case Token::Type::GreaterEqual: return Expr::Kind::GreaterEqual;
        case Token::Type::Ampersand: return Expr::Kind::Concat;
        case Token::Type::Plus: return Expr::Kind::Add;
        case Token::Type::Minus: return Expr::Kind::Subtract;
        case Token::Type::Star: return Expr::Kind::Multiply;
        case Token::Type::Slash: return Expr::Kind::Divide;
        case Token::Type::Caret: return Expr::Kind::Power;
        default: return std::nullopt;
        }
    }

    // One level of left-grouping binary operators over the next level.
    Ptr binary(Level next, std::initializer_list<Token::Type> operators)
    {
        // Operators of one level group to the left in a loop rather than by recursion: "1-2-3" is
        // (1-2)-3, and "2^3^2" is (2^3)^2, which is 64.
        Ptr left = (this->*next)();
        while (left && std::find(operators.begin(), operators.end(), peek().type) != operators.end()) {
            const auto kind = *binaryKind(take().type);
            Ptr right = (this->*next)();
            if (!right)
                return nullptr;
            left = node(kind, std::move(left), std::move(right));
        }
        return left;
    }

    Ptr comparison()
    {
        return binary(&Reader::concatenation,
                      {Token::Type::Equal, Token::Type::NotEqual, Token::Type::Less, Token::Type::Greater,
                       Token::Type::LessEqual, Token::Type::GreaterEqual});
    }
    Ptr concatenation() { return binary(&Reader::sum, {Token::Type::Ampersand}); }
    Ptr sum() { return binary(&Reader::product, {Token::Type::Plus, Token::Type::Minus}); }
    Ptr product() { return binary(&Reader::power, {Token::Type::Star, Token::Type::Slash}); }
    // Signs sit below powers, so "-2^2" parses as (-2)^2, which is 4.
    Ptr power() { return binary(&Reader::unary, {Token::Type::Caret}); }

    Ptr unary()
    {
        // Each sign recurses once and counts toward the depth, so a long run of signs stops with
        // the depth message before the stack grows further.
        if (peek().type == Token::Type::Minus || peek().type == Token::Type::Plus) {
            if (++m_depth > MaxDepth)
                return fail(peek().position, QStringLiteral("Формула слишком сложна."));
            const auto kind = take().type == Token::Type::Minus ? Expr::Kind::Negate : Expr::Kind::Plus;
            Ptr operand = unary();
            --m_depth;
            return operand ? node(kind, std::move(operand)) : nullptr;
        }
        Ptr operand = primary();
        // Per cent follows an operand and may repeat: "50%%" is Percent(Percent(50)). A sign wraps
        // it, so "-5%" is Negate(Percent(5)).
        while (operand && peek().type == Token::Type::Percent) {
            take();
            operand = node(Expr::Kind::Percent, std::move(operand));
        }
        return operand;
    }

    Ptr primary()
    {
        // t refers into the constant token list, so it still holds after take().
        const Token &t = peek();
        switch (t.type) {
        case Token::Type::Number: {
            take();
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Number;
            e->number = t.number;
            e->literal = t.literal;
            // A number keeps its value, its normalized literal and the text as written: "1,5" has
            // literal "1.5".
            e->written = t.text;
            return e;
        }
        case Token::Type::String: {
            take();
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::String;
            e->string = t.string;
            return e;
        }
        case Token::Type::Error: {
            take();
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Error;
            e->error = t.error;
            return e;
        }
        case Token::Type::Reference:
            take();
            return reference(t);
        case Token::Type::Name:
            take();
            return name(t);
        case Token::Type::LParen: {
            take();
            if (++m_depth > MaxDepth)
                return fail(t.position, QStringLiteral("Формула слишком сложна."));
            Ptr inner = comparison();
            --m_depth;
            if (!inner)
                return nullptr;
            if (peek().type != Token::Type::RParen)
                return fail(peek().position, QStringLiteral("Не хватает закрывающей скобки «)»."));
            take();
            // The brackets stay in the tree as a Paren node over the inner expression.
            return node(Expr::Kind::Paren, std::move(inner));
        }
        // End here means an operator or "(" was left without an operand, as in "1+".
        case Token::Type::End:
            return fail(t.position, QStringLiteral("Формула не окончена."));
        default:
            return fail(t.position, QStringLiteral("Ожидается число, адрес ячейки или «(» вместо «%1».").arg(t.text));
        }
    }

    // A function call, a truth value, or a name that names nothing.
    Ptr name(const Token &t)
    {
        auto e = std::make_unique<Expr>();
        e->written = t.text;
        // Without a following "(", a name is a truth value in either language and any letter case,
        // stored as 1 or 0; otherwise it becomes a Name node.
        if (peek().type != Token::Type::LParen) {
            const QString upper = t.text.toUpper();
            const bool yes = upper == QStringLiteral("ИСТИНА") || upper == QStringLiteral("TRUE");
            const bool no = upper == QStringLiteral("ЛОЖЬ") || upper == QStringLiteral("FALSE");
            if (yes || no) {
                e->kind = Expr::Kind::Boolean;
                e->number = yes ? 1.0 : 0.0;
                return e;
            }
            e->kind = Expr::Kind::Name;
            return e;
        }
        take();
        e->kind = Expr::Kind::Function;
        // An unknown name still parses as a call with Function::Unknown, and its arguments are not
        // counted.
        e->function = functionByName(t.text);
        if (++m_depth > MaxDepth)
            return fail(t.position, QStringLiteral("Формула слишком сложна."));
        // Empty brackets give a call with no arguments. A separator must be followed by an
        // argument, so "СУММ(1;)" fails in primary.
        if (peek().type != Token::Type::RParen) {
            for (;;) {
                Ptr arg = comparison();
                if (!arg)
                    return nullptr;
                e->args.push_back(std::move(arg));
                if (peek().type != Token::Type::Separator)
                    break;
                take();
            }
        }
        --m_depth;
        if (peek().type != Token::Type::RParen)
            return fail(peek().position, QStringLiteral("Не хватает «;» или закрывающей скобки «)» в функции «%1».").arg(t.text));
        take();
        const int count = int(e->args.size());
        // For a known function with too few or too many arguments, the message gives a lower bound
        // when any number is allowed, one count when the least and most agree, and otherwise a
        // range.
        if (e->function != Function::Unknown
            && (count < minArguments(e->function) || (maxArguments(e->function) >= 0 && count > maxArguments(e->function)))) {
            const int most = maxArguments(e->function);
            const QString wanted = most < 0 ? QStringLiteral("не меньше %1").arg(minArguments(e->function))
                                   : most == minArguments(e->function) ? QString::number(most)
                                                                     : QStringLiteral("от %1 до %2").arg(minArguments(e->function)).arg(most);
            return fail(t.position, QStringLiteral("Функции «%1» нужно аргументов: %2, а дано %3.").arg(t.text, wanted).arg(count));
        }
        return e;
    }

    Ptr reference(const Token &t)
    {
        auto e = std::make_unique<Expr>();
        e->kind = t.isRange ? Expr::Kind::Range : Expr::Kind::Reference;
        e->hasSheet = t.hasSheet;
        e->sheet = t.sheet;
        e->colAbsolute = t.colAbsolute;
        e->rowAbsolute = t.rowAbsolute;
        // The referenced sheet defaults to the formula's own sheet. A written sheet name is looked
        // up; when found, its index replaces the default, and resolved records whether the lookup
        // succeeded. Only the first cell carries a sheet; last is a bare position.
        e->ref = {m_sheet, t.cell.row, t.cell.col};
        e->last = t.last;
        e->lastColAbsolute = t.lastColAbsolute;
        e->lastRowAbsolute = t.lastRowAbsolute;
        if (t.hasSheet) {
            const auto index = m_sheetIndex(t.sheet);
            e->resolved = index.has_value();
            if (index)
                e->ref.sheet = *index;
        }
        return e;
    }

    const QList<Token> &m_tokens;
    qsizetype m_index = 0;
    int m_depth = 0;
    int m_sheet;
    const Parser::SheetIndexOf &m_sheetIndex;
    FormulaError m_error;
};

} // namespace

Parser::Result Parser::parse(QStringView formula, int sheet, const SheetIndexOf &sheetIndex)
{
    // The length is checked on the raw text before tokenizing, and the error points at the limit
    // itself.
    if (formula.size() > MaxFormulaLength)
        return FormulaError{MaxFormulaLength, QStringLiteral("Формула длиннее %1 знаков.").arg(MaxFormulaLength)};
    auto tokens = Lexer::tokenize(formula);
    // A lexing error is returned as it is, so the Reader only ever sees a complete token list
    // ending in End.
    if (auto *error = std::get_if<FormulaError>(&tokens))
        return *error;
    return Reader(std::get<QList<Token>>(tokens), sheet, sheetIndex).run();
}

} // namespace tarvo::planning
