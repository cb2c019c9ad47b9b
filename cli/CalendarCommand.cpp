/*
 * Turns the parsed options into a page request and a page setup, builds the page's content from
 * the session's rules and has the drawing module write it to the output path. Each step that fails
 * ends the command with exit code 2 and a message on stderr, so nothing is drawn from a
 * half-checked request. The session must be open before the call.
 */
#include "Commands.h"

#include "CommandContext.h"
#include "PageModule.h"
#include "Session.h"
#include "YearPageBuilder.h"
#include "YearSpanOptions.h"


namespace {

// Line and paragraph separators are named apart because their Unicode categories are neither
// Control nor Format. Format also covers invisible characters such as the zero-width joiner, so a
// title with a joined emoji is refused.
bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

} // namespace

// calendar YEAR --output FILE: the year page of the window's export, as the
// file's extension asks. Every option is checked before the rules are read,
// and the page is drawn only when all of it is right.
int RunCalendarCommand(TCommandContext& context, const TCommandOptions& options)
{
    if (options.OutputPath.isEmpty())
        return context.Fail(QStringLiteral("calendar には --output FILE（.pdf、.png、.svg）を指定して下さい。"));
    const std::optional<TPageFormat> format = PageFormatOfPath(options.OutputPath);
    if (!format)
        return context.Fail(QStringLiteral("出力ファイルの拡張子は .pdf、.png、.svg のどれかにして下さい: %1")
                                .arg(options.OutputPath));
    TYearSpanOptions span;
    QString error;
    if (!ReadYearSpanOptions(options, span, error))
        return context.Fail(error);
    TYearPageRequest request;
    request.Year = span.Span.Year;
    request.Fiscal = span.Fiscal;
    request.StartMonth = span.Span.StartMonth;
    request.WorkMinutes = span.WorkdayMinutes;
    // Tested before trimming: a title ending in a line break is refused, not quietly shortened.
    if (HasControlCharacter(options.Title))
        return context.Fail(QStringLiteral("--title に改行や制御文字は使えません。"));
    request.Workplace = options.Title.trimmed();
    TPageSetup setup;
    setup.Portrait = options.Portrait;
    // Asks whether the option was given, not whether its text is empty, so "--paper=" is an error
    // while leaving it out keeps the default of TPageSetup.
    if (options.Given.contains(QStringLiteral("--paper"))) {
        if (options.Paper.compare(QLatin1String("a4"), Qt::CaseInsensitive) == 0)
            setup.Paper = TPaperSize::A4;
        else if (options.Paper.compare(QLatin1String("a3"), Qt::CaseInsensitive) == 0)
            setup.Paper = TPaperSize::A3;
        else
            return context.Fail(QStringLiteral("--paper には a4 か a3 を指定して下さい: %1").arg(options.Paper));
    }
    const TPageModule* module = context.PageModule();
    if (module == nullptr || !module->IsLoaded())
        return context.Fail(module != nullptr ? module->Problem()
                                              : QStringLiteral("描画モジュールが読み込まれていません。"));

    // LoadRules has already printed the reason; calling Fail here would print a second message.
    if (!context.LoadRules())
        return 2;
    TYearPageContent content;
    QString problem;
    if (!BuildYearPageContent(context.Session(), request, content, problem))
        return context.Fail(problem);
    if (!module->Write(content, setup, *format, options.OutputPath, problem))
        return context.Fail(problem);
    return 0;
}
