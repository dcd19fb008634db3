#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

// The command line of the project's tools (tarvo-store, tarvo-print,
// tarvo-crashtest, the benchmarks), read by Qt's QCommandLineParser and
// answered in Russian:
//   -h, --help      the usage and every option on stdout, exit code 0;
//   -v, --version   "<tool> <version>" on stdout, exit code 0;
//   an unknown option, a missing or unexpected value: the reason and the
//   usage on stderr, exit code 2, before the tool has touched anything.
namespace tarvo::cli {

// The exit code of a refused command line.
inline constexpr int WrongUsage = 2;

class CommandLine
{
public:
    // `tool` names the tool in the version line; `usage` is its synopsis in
    // Russian, one or more lines, each ending with a line break; `notes`, when
    // given, follows the option list in the help.
    CommandLine(const QString &tool, const QString &usage, const QString &notes = {});

    // The parser, for adding the tool's own options and reading them after
    // parse(). Options flagged HiddenFromHelp stay out of the help.
    QCommandLineParser &parser() { return m_parser; }
    void addOption(const QCommandLineOption &option);

    // Parses `arguments` (the program name first, as QCoreApplication gives
    // them). Answers --help and --version and refuses a malformed line, with
    // the exit code to end with; nothing when the tool is to go on.
    std::optional<int> parse(const QStringList &arguments);

    // Tells `reason` and the usage on stderr; returns WrongUsage.
    int refuse(const QString &reason) const;

    // The whole help text: usage, options, notes.
    QString helpText() const;
    const QString &usage() const { return m_usage; }

    // The version of the tools, as the package carries it.
    static QString version();

private:
    QString m_tool;
    QString m_usage;
    QString m_notes;
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
};

// A whole number not below `minimum` from an option's value; nothing when
// the text is none.
std::optional<qint64> wholeNumber(const QString &text, qint64 minimum);

} // namespace tarvo::cli
