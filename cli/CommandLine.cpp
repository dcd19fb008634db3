/*
 * Wraps QCommandLineParser for a tool: the constructor registers help and version, and addOption
 * feeds each further option both to the parser and to a kept list that helpText lists in order.
 * parse returns an exit code when the run should end (refused, help or version printed) and
 * nullopt when the caller should go on reading the parser's values. refuse prints the reason, the
 * usage and a hint to stderr, and returns WrongUsage. wholeNumber checks numeric option values
 * against a lower bound.
 */
#include "cli/CommandLine.h"

#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace tarvo::cli {

namespace {

QString shownName(const QString &name)
{
    // One-letter names get one dash and longer names two: "h" gives "-h", "help" gives "--help".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The option as the help shows it: "-h, --help" or "--orders N".
QString optionSynopsis(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << shownName(name);
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QLatin1Char(' ') + option.valueName();
    return text;
}

// The parser's own reason in Russian. Qt words it in English: the option
// it names is taken from its text.
QString reasonOf(const QCommandLineParser &parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        QStringList names;
        for (const QString &name : unknown)
            names << QStringLiteral("«%1»").arg(shownName(name));
        return unknown.size() == 1 ? QStringLiteral("Неизвестный ключ %1.").arg(names.first())
                                   : QStringLiteral("Неизвестные ключи: %1.").arg(names.join(QStringLiteral(", ")));
    }
    // Matches Qt's English text for a missing or unexpected value; group 1 chooses the Russian
    // wording and group 2 is the option as Qt quoted it.
    static const QRegularExpression valueError(QStringLiteral("^(Missing|Unexpected) value after '(.*)'\\.$"));
    const QRegularExpressionMatch m = valueError.match(parser.errorText());
    if (m.hasMatch()) {
        return m.captured(1) == QLatin1String("Missing")
                   ? QStringLiteral("После ключа «%1» нужно значение.").arg(m.captured(2))
                   : QStringLiteral("Ключ «%1» не принимает значения.").arg(m.captured(2));
    }
    // Any other error is passed on in Qt's own words.
    return parser.errorText();
}

} // namespace

CommandLine::CommandLine(const QString &tool, const QString &usage, const QString &notes)
    : m_tool(tool)
    , m_usage(usage)
    , m_notes(notes)
    , m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("показать эту справку"))
    , m_version({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("показать версию"))
{
    // "--orders" and "-o" as written; no Qt options of the toolkit itself.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Options written after positional arguments are still taken as options, so "FILE --runs 3"
    // parses like "--runs 3 FILE".
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    addOption(m_help);
    addOption(m_version);
}

void CommandLine::addOption(const QCommandLineOption &option)
{
    m_parser.addOption(option);
    // This list, in the order of addition, is what helpText walks; the parser alone is not asked
    // for it.
    m_options << option;
}

std::optional<int> CommandLine::parse(const QStringList &arguments)
{
    if (!m_parser.parse(arguments))
        return refuse(reasonOf(m_parser));
    // Help is checked first, so with both -h and -v only the help is printed.
    if (m_parser.isSet(m_help)) {
        QTextStream(stdout) << helpText();
        return 0;
    }
    if (m_parser.isSet(m_version)) {
        QTextStream(stdout) << m_tool << QLatin1Char(' ') << version() << QLatin1Char('\n');
        return 0;
    }
    return std::nullopt;
}

int CommandLine::refuse(const QString &reason) const
{
    QTextStream err(stderr);
    err << m_tool << QStringLiteral(": ") << reason << QLatin1Char('\n') << m_usage
        << QStringLiteral("Справка: %1 --help\n").arg(m_tool);
    return WrongUsage;
}

QString CommandLine::helpText() const
{
    QList<QCommandLineOption> shown;
    qsizetype width = 0;
    for (const QCommandLineOption &option : m_options) {
        if (option.flags() & QCommandLineOption::HiddenFromHelp)
            continue;
        shown << option;
        // Hidden options do not count toward the width: with "-h, --help" (10) and "-v, --version"
        // (13) shown, width is 13.
        width = std::max(width, optionSynopsis(option).size());
    }
    QString text = m_usage + QStringLiteral("\nКлючи:\n");
    for (const QCommandLineOption &option : std::as_const(shown))
        text += QStringLiteral("  %1  %2\n").arg(optionSynopsis(option), -int(width)).arg(option.description());
    if (!m_notes.isEmpty())
        text += QLatin1Char('\n') + m_notes;
    return text;
}

QString CommandLine::version()
{
    return QStringLiteral(TARVO_VERSION);
}

std::optional<qint64> wholeNumber(const QString &text, qint64 minimum)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    // Text that is not a number or overflows leaves ok false; "0" with minimum 1 is refused as
    // well.
    if (!ok || n < minimum)
        return std::nullopt;
    return n;
}

} // namespace tarvo::cli
