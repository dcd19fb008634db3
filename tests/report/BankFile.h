/*
 * Turns the bytes of a bank-client exchange file into a header block and one block per document
 * section, or into an error text. readBankFile first decodes the bytes and checks the line breaks
 * and the first and last lines. It then walks the lines in between with a pointer to the block
 * being filled. It stops at the first fault it meets and returns with only `error` explaining it.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>

// A bank-client exchange file read back as a bank-client system reads it:
// windows-1251 text, CR LF after every line, "1CClientBankExchange" first,
// "Ключ=Значение" lines, sections from "СекцияДокумент=" to
// "КонецДокумента", "КонецФайла" last.
namespace banktest {

struct Pair
{
    QString key;
    QString value;
};

struct Block
{
    QList<Pair> pairs;

    // Keys in file order, with duplicates kept.
    QStringList keys() const
    {
        QStringList out;
        for (const Pair &p : pairs)
            out << p.key;
        return out;
    }
    // The value of `key`; "<нет>" when the block has no such key.
    QString value(const QString &key) const
    {
        for (const Pair &p : pairs) {
            if (p.key == key)
                return p.value;
        }
        return QStringLiteral("<нет>");
    }
};

struct BankFile
{
    QString error;            // why the bytes are no exchange file; empty when they are one
    Block header;
    QList<Block> documents;
};

inline BankFile readBankFile(const QByteArray &bytes)
{
    BankFile file;
    QStringDecoder decoder("windows-1251");
    if (!decoder.isValid()) {
        file.error = QStringLiteral("no windows-1251 decoder");
        return file;
    }
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        file.error = QStringLiteral("bytes that are not windows-1251");
        return file;
    }
    if (!text.endsWith(QStringLiteral("\r\n"))) {
        file.error = QStringLiteral("the last line does not end in CR LF");
        return file;
    }
    // Dropping the final CR LF keeps split from yielding an empty last line. A lone CR or LF stays
    // inside a line and is caught below.
    const QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) {
            file.error = QStringLiteral("a line break other than CR LF: ") + line;
            return file;
        }
    }
    // `lines` is never empty here, because the text ends in CR LF; a bare "\r\n" gives one empty
    // line and fails this check.
    if (lines.first() != QLatin1String("1CClientBankExchange") || lines.last() != QStringLiteral("КонецФайла")) {
        file.error = QStringLiteral("first or last line wrong: ") + lines.first() + QLatin1Char('|') + lines.last();
        return file;
    }
    // Points to the header before the first section, to the open document inside a section, and is
    // null between sections.
    Block *current = &file.header;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line == QStringLiteral("КонецДокумента")) {
            if (current == &file.header) {
                file.error = QStringLiteral("КонецДокумента outside a section");
                return file;
            }
            current = nullptr;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Zero as well as -1 is rejected, so "=x", with its empty key, fails like a line with no
        // '=' at all.
        if (equals <= 0) {
            file.error = QStringLiteral("not a Ключ=Значение line: ") + line;
            return file;
        }
        const Pair pair{line.left(equals), line.mid(equals + 1)};
        if (pair.key == QStringLiteral("СекцияДокумент")) {
            if (current && current != &file.header) {
                file.error = QStringLiteral("a section inside a section");
                return file;
            }
            file.documents.append(Block());
            // Taken after the append, since the append may move the blocks already in the list.
            current = &file.documents.last();
        } else if (!current) {
            file.error = QStringLiteral("a line between sections: ") + line;
            return file;
        }
        // The СекцияДокумент pair itself becomes the first pair of its new block.
        current->pairs << pair;
    }
    // A file with a header and no sections passes this check.
    if (current && current != &file.header)
        file.error = QStringLiteral("a section without КонецДокумента");
    return file;
}

} // namespace banktest
