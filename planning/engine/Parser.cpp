#include "planning/engine/Parser.h"

#include "planning/engine/Lexer.h"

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
    Reader(const QList<Token> &tokens, int sheet, const Parser::SheetIndexOf &sheetIndex)
        : m_tokens(tokens), m_sheet(sheet), m_sheetIndex(sheetIndex)
    {
    }

    Parser::Result run()
    {
        if (peek().type == Token::Type::End)
            return FormulaError{0, QStringLiteral("Формула пуста.")};
        auto expr = sum();
        if (!expr)
            return m_error;
        if (peek().type == Token::Type::RParen)
            return FormulaError{peek().position, QStringLiteral("Лишняя закрывающая скобка «)».")};
        if (peek().type != Token::Type::End)
            return FormulaError{peek().position,
                                QStringLiteral("Ожидается знак действия перед «%1».").arg(peek().text)};
        return expr;
    }

private:
    using Ptr = std::unique_ptr<Expr>;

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

    Ptr sum()
    {
        Ptr left = product();
        while (left && (peek().type == Token::Type::Plus || peek().type == Token::Type::Minus)) {
            const auto kind = take().type == Token::Type::Plus ? Expr::Kind::Add : Expr::Kind::Subtract;
            Ptr right = product();
            if (!right)
                return nullptr;
            left = node(kind, std::move(left), std::move(right));
        }
        return left;
    }

    Ptr product()
    {
        Ptr left = unary();
        while (left && (peek().type == Token::Type::Star || peek().type == Token::Type::Slash)) {
            const auto kind = take().type == Token::Type::Star ? Expr::Kind::Multiply : Expr::Kind::Divide;
            Ptr right = unary();
            if (!right)
                return nullptr;
            left = node(kind, std::move(left), std::move(right));
        }
        return left;
    }

    Ptr unary()
    {
        if (peek().type == Token::Type::Minus || peek().type == Token::Type::Plus) {
            if (++m_depth > MaxDepth)
                return fail(peek().position, QStringLiteral("Формула слишком сложна."));
            const auto kind = take().type == Token::Type::Minus ? Expr::Kind::Negate : Expr::Kind::Plus;
            Ptr operand = unary();
            --m_depth;
            return operand ? node(kind, std::move(operand)) : nullptr;
        }
        Ptr operand = primary();
        while (operand && peek().type == Token::Type::Percent) {
            take();
            operand = node(Expr::Kind::Percent, std::move(operand));
        }
        return operand;
    }

    Ptr primary()
    {
        const Token &t = peek();
        switch (t.type) {
        case Token::Type::Number: {
            take();
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Number;
            e->number = t.number;
            e->literal = t.literal;
            return e;
        }
        case Token::Type::Reference:
            take();
            return reference(t);
        case Token::Type::LParen: {
            take();
            if (++m_depth > MaxDepth)
                return fail(t.position, QStringLiteral("Формула слишком сложна."));
            Ptr inner = sum();
            --m_depth;
            if (!inner)
                return nullptr;
            if (peek().type != Token::Type::RParen)
                return fail(peek().position, QStringLiteral("Не хватает закрывающей скобки «)»."));
            take();
            return node(Expr::Kind::Paren, std::move(inner));
        }
        case Token::Type::End:
            return fail(t.position, QStringLiteral("Формула не окончена."));
        default:
            return fail(t.position, QStringLiteral("Ожидается число, адрес ячейки или «(» вместо «%1».").arg(t.text));
        }
    }

    Ptr reference(const Token &t)
    {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Reference;
        e->hasSheet = t.hasSheet;
        e->sheet = t.sheet;
        e->colAbsolute = t.colAbsolute;
        e->rowAbsolute = t.rowAbsolute;
        e->ref = {m_sheet, t.cell.row, t.cell.col};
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
    if (formula.size() > MaxFormulaLength)
        return FormulaError{MaxFormulaLength, QStringLiteral("Формула длиннее %1 знаков.").arg(MaxFormulaLength)};
    auto tokens = Lexer::tokenize(formula);
    if (auto *error = std::get_if<FormulaError>(&tokens))
        return *error;
    return Reader(std::get<QList<Token>>(tokens), sheet, sheetIndex).run();
}

} // namespace tarvo::planning
