/*
 * Turns formula text into tokens in one left-to-right pass of a Scanner that keeps a single read
 * position. run skips blanks, records where each token starts, and lets next pick the token's kind
 * from its first character. It then cuts the token's text as the slice from that start to where
 * the position now stands, so each token's text is what was written, quotes and sheet prefix
 * included. The first failure stores a position and message and ends the pass. Otherwise an End
 * token at the text's length closes the list. tokenize builds a fresh Scanner for each formula.
 */
#include "planning/engine/Lexer.h"

namespace tarvo::planning {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// Letters, digits, '_', '.' and '$' make up names, sheet names and cell addresses alike, so "$C$5"
// or a dotted name is read as one word.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$'; }

class Scanner
{
public:
    explicit Scanner(QStringView text) : m_text(text) {}

    Lexer::Result run()
    {
        QList<Token> tokens;
        for (;;) {
            while (m_pos < m_text.size() && m_text[m_pos].isSpace())
                ++m_pos;
            if (m_pos >= m_text.size())
                break;
            Token token;
            token.position = m_pos;
            if (!next(token))
                return m_error;
            token.text = m_text.mid(token.position, m_pos - token.position).toString();
            tokens.append(token);
        }
        // End has no text; its position is the formula's length, just past the last character.
        Token end;
        end.position = m_text.size();
        tokens.append(end);
        return tokens;
    }

private:
    // Always returns false, so a reader can fail and return in one statement; run hands back the
    // stored error on the first false.
    bool fail(qsizetype position, const QString &message)
    {
        m_error = {position, message};
        return false;
    }

    bool next(Token &token)
    {
        const QChar c = m_text[m_pos];
        switch (c.unicode()) {
        case u'+': return single(token, Token::Type::Plus);
        case u'-': return single(token, Token::Type::Minus);
        case u'*': return single(token, Token::Type::Star);
        case u'/': return single(token, Token::Type::Slash);
        case u'^': return single(token, Token::Type::Caret);
        case u'&': return single(token, Token::Type::Ampersand);
        case u'%': return single(token, Token::Type::Percent);
        case u'(': return single(token, Token::Type::LParen);
        case u')': return single(token, Token::Type::RParen);
        // Both ';' and ',' separate arguments. A comma between digits never gets here because
        // number has already taken it as a decimal comma: "1,5" is one number, "1, 5" two.
        case u';':
        case u',': return single(token, Token::Type::Separator);
        case u'=': return single(token, Token::Type::Equal);
        // The two-character operators are tried before the one-character one, so "<=" is never
        // read as "<" followed by "=".
        case u'<':
            if (at(1) == u'>')
                return pair(token, Token::Type::NotEqual);
            if (at(1) == u'=')
                return pair(token, Token::Type::LessEqual);
            return single(token, Token::Type::Less);
        case u'>':
            if (at(1) == u'=')
                return pair(token, Token::Type::GreaterEqual);
            return single(token, Token::Type::Greater);
        case u'"': return string(token);
        case u'#': return error(token);
        case u'\'': return quotedReference(token);
        default: break;
        }
        // A point opens a number only when a digit follows, as in ".5"; otherwise it falls through
        // to the name check, where it is a name character.
        if (isDigit(c) || (c == u'.' && m_pos + 1 < m_text.size() && isDigit(m_text[m_pos + 1])))
            return number(token);
        if (isNameChar(c))
            return name(token);
        return fail(m_pos, QStringLiteral("Недопустимый знак «%1».").arg(c));
    }

    // Returns the character `ahead` places on, or a null character past the end, so look-ahead
    // comparisons never read outside the text.
    QChar at(qsizetype ahead) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar();
    }

    bool pair(Token &token, Token::Type type)
    {
        token.type = type;
        m_pos += 2;
        return true;
    }

    // "текст", a quote inside doubled.
    bool string(Token &token)
    {
        // Steps over the opening quote. The loop builds token.string without the outer quotes and
        // with each pair of quotes reduced to one, while token.text keeps the written form.
        ++m_pos;
        QString text;
        for (;;) {
            // Reaching the end before a lone closing quote is reported at the opening quote.
            if (m_pos >= m_text.size())
                return fail(token.position, QStringLiteral("Не закрыта кавычка в тексте."));
            if (m_text[m_pos] == u'"') {
                if (at(1) == u'"') {
                    text += u'"';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                break;
            }
            text += m_text[m_pos++];
        }
        token.type = Token::Type::String;
        token.string = text;
        return true;
    }

    // An error value written out, up to its "!" or "?".
    bool error(Token &token)
    {
        // Looks for a closing '!' or '?' at most twelve characters past the '#'. The code from '#'
        // through that character must be accepted by readError for the token to count.
        qsizetype end = m_pos + 1;
        while (end < m_text.size() && end - m_pos < 12 && m_text[end] != u'!' && m_text[end] != u'?')
            ++end;
        if (end < m_text.size() && (m_text[end] == u'!' || m_text[end] == u'?')) {
            ErrorCode code = ErrorCode::Value;
            if (readError(m_text.mid(m_pos, end - m_pos + 1).toString(), code)) {
                token.type = Token::Type::Error;
                token.error = code;
                m_pos = end + 1;
                return true;
            }
        }
        // A '#' with no accepted code within that window is reported as a bad character at the
        // '#'.
        return fail(m_pos, QStringLiteral("Недопустимый знак «#»."));
    }

    bool single(Token &token, Token::Type type)
    {
        token.type = type;
        ++m_pos;
        return true;
    }

    bool number(Token &token)
    {
        QString literal;
        auto digits = [&] {
            while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
                literal += m_text[m_pos++];
        };
        digits();
        // A point or comma is the decimal sign only when a digit follows, so in "1,5" the comma
        // belongs to the number but in "1,A2" it stays a separator.
        if (m_pos + 1 < m_text.size() && (m_text[m_pos] == u'.' || m_text[m_pos] == u',') && isDigit(m_text[m_pos + 1])) {
            literal += u'.';
            ++m_pos;
            digits();
        } else if (m_pos < m_text.size() && m_text[m_pos] == u'.') {
            ++m_pos; // "5." is five
        }
        // The exponent is taken only when a digit follows the 'e' or its sign. Otherwise the 'e'
        // stays unread and the letter check below rejects it, so "2e" and "2e+" are errors.
        if (m_pos < m_text.size() && (m_text[m_pos] == u'e' || m_text[m_pos] == u'E')) {
            qsizetype p = m_pos + 1;
            if (p < m_text.size() && (m_text[p] == u'+' || m_text[p] == u'-'))
                ++p;
            if (p < m_text.size() && isDigit(m_text[p])) {
                literal += u'E';
                literal += m_text.mid(m_pos + 1, p - m_pos - 1);
                m_pos = p;
                digits();
            }
        }
        // A letter or '_' right after a number, as in "2a", makes the whole an ill-written number
        // rather than a number followed by a name.
        if (m_pos < m_text.size() && (m_text[m_pos].isLetter() || m_text[m_pos] == u'_'))
            return fail(token.position, QStringLiteral("Неверно записано число «%1».")
                                            .arg(m_text.mid(token.position, m_pos - token.position + 1)));
        // A number begun at a point, ".5", gets its leading zero here.
        if (literal.startsWith(u'.'))
            literal.prepend(u'0');
        bool ok = false;
        token.type = Token::Type::Number;
        token.number = literal.toDouble(&ok);
        token.literal = literal;
        if (!ok)
            return fail(token.position, QStringLiteral("Неверно записано число «%1».").arg(literal));
        return true;
    }

    // A sheet in quotes: 'Требуется определить'!D3; a quote inside is doubled.
    bool quotedReference(Token &token)
    {
        QString sheet;
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size())
                return fail(token.position, QStringLiteral("Не закрыта кавычка в имени листа."));
            // A doubled quote stands for one quote in the sheet name; a single quote ends the
            // name, and a '!' must follow at once.
            if (m_text[m_pos] == u'\'') {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\'') {
                    sheet += u'\'';
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                break;
            }
            sheet += m_text[m_pos++];
        }
        if (m_pos >= m_text.size() || m_text[m_pos] != u'!')
            return fail(m_pos, QStringLiteral("После имени листа ожидается «!» и адрес ячейки."));
        ++m_pos;
        token.sheet = sheet;
        token.hasSheet = true;
        return cellAddress(token);
    }

    // A cell address or range, an unquoted sheet name followed by "!", or a
    // name (of a function when "(" follows).
    bool name(Token &token)
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
            ++m_pos;
        // A word followed at once by '!' is an unquoted sheet name. What follows the '!' must be a
        // cell or a range, never a name.
        if (m_pos < m_text.size() && m_text[m_pos] == u'!') {
            token.sheet = m_text.mid(start, m_pos - start).toString();
            token.hasSheet = true;
            ++m_pos;
            return cellAddress(token);
        }
        const QStringView word = m_text.mid(start, m_pos - start);
        // Blanks may stand between a word and its '(', so "A1 (" is still a call. This look-ahead
        // leaves m_pos alone, and run skips the blanks afterwards.
        qsizetype after = m_pos;
        while (after < m_text.size() && m_text[after].isSpace())
            ++after;
        const bool call = after < m_text.size() && m_text[after] == u'(';
        // A word is a cell reference only when parseCellName accepts it and no '(' follows, so
        // "A1(" reads as a name. For a reference, the position goes back to the word's start so
        // that cellAddress reads it again and can take a following ":" range.
        if (call || !parseCellName(word)) {
            token.type = Token::Type::Name;
            return true;
        }
        m_pos = start;
        return cellAddress(token);
    }

    bool cellAddress(Token &token)
    {
        if (!address(token.cell, token.colAbsolute, token.rowAbsolute))
            return false;
        token.type = Token::Type::Reference;
        // A range: the first cell, ":" and the last.
        if (m_pos < m_text.size() && m_text[m_pos] == u':') {
            ++m_pos;
            if (!address(token.last, token.lastColAbsolute, token.lastRowAbsolute))
                return false;
            token.isRange = true;
        }
        return true;
    }

    bool address(CellPos &cell, bool &colAbsolute, bool &rowAbsolute)
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
            ++m_pos;
        const QStringView address = m_text.mid(start, m_pos - start);
        if (address.isEmpty())
            return fail(start, QStringLiteral("Ожидается адрес ячейки."));
        const auto parsed = parseCellName(address);
        if (!parsed)
            return fail(start, QStringLiteral("«%1» не является адресом ячейки.").arg(address));
        cell = *parsed;
        // A '$' at the start fixes the column and any later '$' fixes the row: "$C$5" fixes both,
        // "C$5" the row, "$C5" the column.
        colAbsolute = address.startsWith(u'$');
        rowAbsolute = address.indexOf(u'$', 1) > 0;
        return true;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    FormulaError m_error;
};

} // namespace

Lexer::Result Lexer::tokenize(QStringView formula)
{
    return Scanner(formula).run();
}

} // namespace tarvo::planning
