/*
 * Turns a store's error message and optional SQLite result code into a Russian sentence for the
 * user. storeErrorText trims the message and passes any text containing Cyrillic unchanged.
 * Otherwise it tries exact matches from fixedMessages, then the anchored patterns of
 * namedMessages, putting the captured object name into the sentence. Failing those, it finds a
 * primary code from SQLite's fixed wording through codeOfMessage, or from the low byte of the
 * given code, and looks it up in byCode. The chosen sentence, or a generic one, is followed by the
 * original English text in brackets.
 */
#include "data/StoreErrorText.h"

#include <QRegularExpression>

#include <array>

namespace tarvo {

namespace {

// SQLite's primary result codes the translations are keyed by.
enum PrimaryCode : int {
    // Extended result codes keep the primary code in their low byte. For example,
    // SQLITE_IOERR_READ is 266, and 266 & 0xff = 10, which is IoErr. That is why storeErrorText
    // masks a passed code before comparing it with these values.
    Error = 1,
    Perm = 3,
    Abort = 4,
    Busy = 5,
    Locked = 6,
    NoMem = 7,
    ReadOnly = 8,
    Interrupt = 9,
    IoErr = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    Protocol = 15,
    Schema = 17,
    TooBig = 18,
    Constraint = 19,
    Mismatch = 20,
    Misuse = 21,
    NoLfs = 22,
    Auth = 23,
    Range = 25,
    NotADb = 26,
};

// Appended after a sentence's own first part for failures that may pass on a retry or that have no
// sentence of their own.
const QString WhatToDoAgain = QStringLiteral("Повторите действие; если ошибка повторится, обратитесь "
                                             "в службу поддержки.");

// Messages that name an object: the English pattern with the name captured,
// and the Russian sentence with %1 for the name.
struct NamedMessage
{
    const char *pattern;
    const char *russian;
};

// Built once, on the first call, as a function-local static and returned by reference, so the
// const char pointers stay valid. storeErrorText takes the first pattern in this order that
// matches. Each pattern is anchored with ^ and $, so a message with extra text before or after
// does not match. The syntax-error pattern's group may be absent, and its sentence has no %1.
const std::array<NamedMessage, 8> &namedMessages()
{
    static const std::array<NamedMessage, 8> messages = {{
        {R"(^no such table: (.+)$)",
         "В базе данных нет таблицы или запроса «%1»: файл базы данных не подходит к программе. "
         "Откройте базу данных, созданную для этой программы."},
        {R"(^no such column: (.+)$)",
         "В базе данных нет поля «%1»: файл базы данных не подходит к программе. "
         "Откройте базу данных, созданную для этой программы."},
        {R"(^no such function: (.+)$)",
         "База данных обращается к функции «%1», которой нет в программе: действие не выполнено. "
         "Обратитесь в службу поддержки."},
        {R"(^no such collation sequence: (.+)$)",
         "База данных обращается к порядку сортировки «%1», которого нет в программе: действие не "
         "выполнено. Обратитесь в службу поддержки."},
        {R"(^NOT NULL constraint failed: (.+)$)",
         "Не заполнено обязательное поле «%1»: изменения не сохранены. Заполните его и повторите "
         "действие."},
        {R"(^UNIQUE constraint failed: (.+)$)",
         "Такая запись уже есть (совпадает «%1»): изменения не сохранены. Измените значение и "
         "повторите действие."},
        {R"(^CHECK constraint failed: (.+)$)",
         "Значение не прошло проверку базы данных («%1»): изменения не сохранены. Исправьте "
         "введённые данные."},
        {R"re(^(?:near "(.*)": )?syntax error$)re",
         "Запрос к базе данных составлен неверно: действие не выполнено. Обратитесь в службу "
         "поддержки."},
    }};
    return messages;
}

// Messages known by their text alone (the code of some, such as the
// refused foreign key, is shared with the store's own refusals).
struct FixedMessage
{
    const char *english;
    const char *russian;
};

// Checked before namedMessages, by exact, case-sensitive comparison with the trimmed message. The
// foreign-key refusal is recognised by its wording because its code alone would only reach
// byCode's general Constraint sentence.
const std::array<FixedMessage, 1> &fixedMessages()
{
    static const std::array<FixedMessage, 1> messages = {{
        {"FOREIGN KEY constraint failed",
         "Запись связана с другими записями базы данных: действие не выполнено. Сначала измените "
         "или удалите связанные записи."},
    }};
    return messages;
}

// The sentence for a primary result code; empty when there is none of its own.
QString byCode(int primary)
{
    // Takes a primary code, or -1 when neither the wording nor the caller gave one. Codes without
    // a case, including Error (1) and -1, return empty, and storeErrorText then uses its generic
    // sentence.
    switch (primary) {
    case ReadOnly:
        return QStringLiteral("Файл базы данных открыт только для чтения: изменения не сохранены. "
                              "Проверьте права на запись в файл базы данных и в его папку.");
    case Busy:
        return QStringLiteral("База данных занята другой программой: действие не выполнено. "
                              "Дождитесь, пока она закончит работу с файлом, и повторите действие.");
    case Locked:
        return QStringLiteral("Таблица базы данных занята: действие не выполнено. Повторите его позже.");
    case IoErr:
        return QStringLiteral("Ошибка чтения или записи файла базы данных на диске: действие не "
                              "выполнено. Проверьте диск и доступ к файлу и повторите действие.");
    case Full:
        return QStringLiteral("На диске нет места для базы данных: изменения не сохранены. "
                              "Освободите место на диске и повторите действие.");
    case Corrupt:
        return QStringLiteral("Файл базы данных повреждён: данные нельзя прочитать или сохранить. "
                              "Восстановите базу данных из резервной копии.");
    case NotADb:
        return QStringLiteral("Файл не является базой данных программы или повреждён. "
                              "Проверьте, тот ли файл «Tarvo.mdb» лежит в рабочей папке.");
    case CantOpen:
        return QStringLiteral("Не удалось открыть файл базы данных. Проверьте, что файл и его папка "
                              "существуют и доступны.");
    case Perm:
        return QStringLiteral("Нет прав доступа к файлу базы данных: действие не выполнено. "
                              "Проверьте права на файл и его папку.");
    case NoMem:
        return QStringLiteral("Недостаточно памяти: действие не выполнено. Закройте другие программы "
                              "и повторите действие.");
    case TooBig:
        return QStringLiteral("Значение слишком велико для базы данных: изменения не сохранены. "
                              "Сократите введённый текст.");
    case Mismatch:
        return QStringLiteral("Значение не подходит по типу к полю базы данных: изменения не "
                              "сохранены. Исправьте введённые данные.");
    case Constraint:
        return QStringLiteral("База данных отклонила изменение: изменения не сохранены. "
                              "Исправьте введённые данные.");
    case Interrupt:
    case Abort:
        return QStringLiteral("Действие с базой данных прервано: изменения не сохранены. ") + WhatToDoAgain;
    case Schema:
        return QStringLiteral("Структура базы данных изменилась во время работы: действие не "
                              "выполнено. ") + WhatToDoAgain;
    // These codes get no sentence of their own, only the general one with the retry advice.
    case Protocol:
    case NoLfs:
    case Auth:
    case Range:
    case Misuse:
        return QStringLiteral("Ошибка при работе с базой данных: действие не выполнено. ") + WhatToDoAgain;
    default:
        return {};
    }
}

// The codes of the messages SQLite words the same whatever the statement,
// for when the driver did not pass the code on.
int codeOfMessage(const QString &text)
{
    // Each entry must equal the whole trimmed message, ignoring case; a message with extra words
    // returns -1. "database is locked" maps to Busy, while "database table is locked" maps to
    // Locked. Both wordings for a non-database file map to NotADb.
    static const struct
    {
        const char *english;
        int code;
    } known[] = {
        {"attempt to write a readonly database", ReadOnly},
        {"database is locked", Busy},
        {"database table is locked", Locked},
        {"disk I/O error", IoErr},
        {"database or disk is full", Full},
        {"database disk image is malformed", Corrupt},
        {"file is not a database", NotADb},
        {"file is encrypted or is not a database", NotADb},
        {"unable to open database file", CantOpen},
        {"access permission denied", Perm},
        {"out of memory", NoMem},
        {"string or blob too big", TooBig},
        {"datatype mismatch", Mismatch},
        {"interrupted", Interrupt},
        {"query aborted", Abort},
        {"database schema has changed", Schema},
    };
    for (const auto &k : known) {
        if (text.compare(QLatin1String(k.english), Qt::CaseInsensitive) == 0)
            return k.code;
    }
    // -1 means the wording is unknown, and storeErrorText then falls back to the result code the
    // caller passed.
    return -1;
}

// One Cyrillic character is enough, so an English message that carries a Russian name also passes
// unchanged.
bool hasCyrillic(const QString &text)
{
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    }
    return false;
}

} // namespace

QString storeErrorText(const QString &storeText, int resultCode)
{
    // Trimming keeps a trailing newline or space from defeating the exact and anchored matches.
    // The trimmed text is also what appears in brackets. An empty or all-space message gets a
    // fixed sentence with no brackets.
    const QString original = storeText.trimmed();
    if (original.isEmpty())
        return QStringLiteral("Неизвестная ошибка базы данных.");
    // The store's own refusals and texts already put into Russian.
    if (hasCyrillic(original))
        return original;

    QString sentence;
    for (const FixedMessage &m : fixedMessages()) {
        if (original == QLatin1String(m.english)) {
            sentence = QString::fromUtf8(m.russian);
            break;
        }
    }
    if (sentence.isEmpty()) {
        for (const NamedMessage &m : namedMessages()) {
            // Each pattern tried is compiled again on every call. Matching stops at the first hit.
            const QRegularExpression pattern(QString::fromLatin1(m.pattern));
            const QRegularExpressionMatch match = pattern.match(original);
            if (match.hasMatch()) {
                sentence = QString::fromUtf8(m.russian);
                // Only sentences with a placeholder take the capture. For example, "no such
                // column: PRICE" captures "PRICE", which the sentence shows in «».
                if (sentence.contains(QLatin1String("%1")))
                    sentence = sentence.arg(match.captured(1));
                break;
            }
        }
    }
    if (sentence.isEmpty()) {
        // The message is SQLite's own wording, whatever code came with it;
        // otherwise the code tells what kind of failure it was.
        int code = codeOfMessage(original);
        // The wording wins over the code: "database is locked" passed with code 1 still gives the
        // Busy sentence. For unknown wording with resultCode 2067, 2067 & 0xff = 19 gives
        // Constraint. The default of -1, or 0, leaves code at -1, so byCode returns empty.
        if (code < 0 && resultCode > 0)
            code = resultCode & 0xff;
        sentence = byCode(code);
    }
    // Reached for unknown wording with no usable code, or for a code that byCode has no sentence
    // for.
    if (sentence.isEmpty())
        sentence = QStringLiteral("Ошибка базы данных: действие не выполнено. ") + WhatToDoAgain;
    // For example, "disk I/O error" becomes the IoErr sentence followed by " (disk I/O error)".
    return sentence + QStringLiteral(" (") + original + QLatin1Char(')');
}

} // namespace tarvo
