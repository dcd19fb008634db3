#pragma once

// The benchmarks' command line: [--runs N] [--sqlite3 PROGRAM] FILE...,
// read through the tools' common parser (Russian help, --version, refusals).
// Several files (stores of growing size) are compared in one run
// (BenchSizes.h).

#include "cli/CommandLine.h"

#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace tarvo::bench {

struct BenchArgs
{
    int runs = 5;
    QString shell = QStringLiteral("sqlite3");
    QString file;        // absolute path of an existing store: the first one
    QStringList files;   // every store given, absolute paths
};

// Reads the arguments; on --help, --version or a refused line returns the
// exit code to end with instead.
inline std::optional<int> readBenchArgs(const QString &tool, const QStringList &arguments, BenchArgs &args)
{
    tarvo::cli::CommandLine cli(tool, QStringLiteral("Использование:\n  %1 [--runs N] [--sqlite3 ПРОГРАММА] ФАЙЛ...\n"
                                                         "Несколько файлов — хранилища разного размера, "
                                                         "сравниваемые в одном прогоне.\n")
                                          .arg(tool));
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("число прогонов, берётся медиана (%1)").arg(args.runs),
                                        QStringLiteral("N"));
    const QCommandLineOption shellOption(QStringLiteral("sqlite3"), QStringLiteral("оболочка sqlite3 для сравнения"),
                                         QStringLiteral("ПРОГРАММА"));
    cli.addOption(runsOption);
    cli.addOption(shellOption);
    if (const std::optional<int> exitCode = cli.parse(arguments))
        return exitCode;
    if (cli.parser().isSet(runsOption)) {
        const std::optional<qint64> runs = tarvo::cli::wholeNumber(cli.parser().value(runsOption), 1);
        if (!runs || *runs > 1000)
            return cli.refuse(QStringLiteral("--runs: нужно целое число от 1 до 1000."));
        args.runs = int(*runs);
    }
    if (cli.parser().isSet(shellOption))
        args.shell = cli.parser().value(shellOption);
    if (cli.parser().positionalArguments().isEmpty())
        return cli.refuse(QStringLiteral("Нужен файл хранилища."));
    for (const QString &file : cli.parser().positionalArguments()) {
        if (!QFileInfo(file).isFile()) {
            QTextStream(stderr) << QStringLiteral("Файл «%1» не найден.\n").arg(file);
            return 1;
        }
        args.files << QFileInfo(file).absoluteFilePath();
    }
    args.file = args.files.first();
    return std::nullopt;
}

} // namespace tarvo::bench
