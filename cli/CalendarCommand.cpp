#include "Commands.h"

#include "CommandContext.h"
#include "PageModule.h"
#include "Session.h"
#include "WrittenDate.h"
#include "YearCalendarSettings.h"
#include "YearPageBuilder.h"


namespace {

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
    const WrittenDate::TYearResult parsed = WrittenDate::ParseYear(options.Arguments[0]);
    if (parsed.Status != WrittenDate::TStatus::Date)
        return context.Fail(parsed.Reason);

    TYearPageRequest request;
    request.Year = parsed.Year;
    request.Fiscal = options.Fiscal;
    if (options.Given.contains(QStringLiteral("--start-month"))) {
        if (!options.Fiscal)
            return context.Fail(QStringLiteral("--start-month は --fiscal と一緒に指定して下さい。"));
        bool ok = false;
        request.StartMonth = options.StartMonth.toInt(&ok);
        if (!ok || request.StartMonth < 1 || request.StartMonth > 12)
            return context.Fail(QStringLiteral("--start-month には 1 から 12 までの月を指定して下さい: %1")
                                    .arg(options.StartMonth));
    }
    if (options.Given.contains(QStringLiteral("--hours"))) {
        if (options.Hours.trimmed().isEmpty() || !ParseWorkdayHours(options.Hours, request.WorkMinutes))
            return context.Fail(QStringLiteral("--hours には 1日の所定労働時間を 8:00 のように 0:00 から 24:00 "
                                               "までの時:分で指定して下さい: %1")
                                    .arg(options.Hours));
    }
    if (HasControlCharacter(options.Title))
        return context.Fail(QStringLiteral("--title に改行や制御文字は使えません。"));
    request.Workplace = options.Title.trimmed();
    TPageSetup setup;
    setup.Portrait = options.Portrait;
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
