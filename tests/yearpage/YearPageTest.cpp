// The year page as each writer gives it: the PDF rendered by poppler
// (pdftoppm) against the same drawing into an image, the SVG read back as XML.

#include "QtPrinters.h"
#include "SvgPaintDevice.h"
#include "YearPage.h"
#include "YearPageWriter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Shared input of the PDF test and both SVG tests of the whole page. Texts expected further down
// are taken from these values, so a change here has to be followed there.
TYearPageContent SampleContent()
{
    TYearPageContent content;
    content.Title = QStringLiteral("2027年 年間カレンダー（令和9年）");
    // The ampersand, quotes and angle brackets are special in XML: the SVG test finds this line
    // again only if the writer escapes them.
    content.Workplace = QStringLiteral("株式会社サンプル & \"本社\" <東京>");
    for (int i = 0; i < 12; ++i) {
        content.Months[static_cast<std::size_t>(i)].Year = 2027;
        content.Months[static_cast<std::size_t>(i)].Month = i + 1;
        // Cycles through 20/10, 21/9 and 22/8. January (i = 0) gives the 20 and 10 that the SVG
        // test looks for as text.
        content.Months[static_cast<std::size_t>(i)].WorkingDays = 20 + i % 3;
        content.Months[static_cast<std::size_t>(i)].RestDays = 10 - i % 3;
    }
    content.Figures = {QStringLiteral("年間休日 123日"), QStringLiteral("所定労働日数 242日"),
                       QStringLiteral("連続勤務 最長5日（2027/1/4～2027/1/8）")};
    return content;
}

// Empty when data is SVG path data as SVG 1.1 defines it (a moveto first,
// then commands each followed by whole groups of their numbers), else what
// is wrong with it.
QString PathDataProblem(const QString& data)
{
    // Anchored, so it takes one number from the start of the remaining text. A sign or a second
    // point starts the next number: "1-2" reads as 1 and -2, "0.5.5" as 0.5 and .5.
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)"));
    // How many numbers one group of a command takes. Relative commands count like absolute ones,
    // and -1 means the character is no command and must begin a number.
    const auto arity = [](QChar c) {
        switch (c.toUpper().unicode()) {
        case u'Z': return 0;
        case u'H':
        case u'V': return 1;
        case u'M':
        case u'L':
        case u'T': return 2;
        case u'S':
        case u'Q': return 4;
        case u'C': return 6;
        case u'A': return 7;
        default: return -1;
        }
    };
    QChar command;
    int numbers = 0;
    // Repeated groups are allowed after one command: "L1 2 3 4" is two whole groups, "L1 2 3" is
    // not. Z must have no numbers, the others at least one group. Both callers test for a null
    // command first.
    const auto groupDone = [&]() {
        const int n = arity(command);
        return n == 0 ? numbers == 0 : numbers > 0 && numbers % n == 0;
    };
    qsizetype i = 0;
    while (i < data.size()) {
        const QChar c = data[i];
        if (c.isSpace() || c == u',') {
            ++i;
        } else if (arity(c) >= 0) {
            // A new command closes the one before it, so that one's numbers are checked here; the
            // very first has to be M or m.
            if (command.isNull() ? c.toUpper() != u'M' : !groupDone())
                return QStringLiteral("%1 at %2").arg(c).arg(i);
            command = c;
            numbers = 0;
            ++i;
        } else {
            const QRegularExpressionMatch m = number.match(QStringView(data).sliced(i));
            // A number is also wrong before any command and directly after Z, which takes none.
            if (!m.hasMatch() || command.isNull() || arity(command) == 0)
                return QStringLiteral("'%1' at %2").arg(QStringView(data).sliced(i).left(12)).arg(i);
            ++numbers;
            i += m.capturedLength();
        }
    }
    // No further command closes the last one, so it is checked here; "M1 2L30" fails at this
    // point, and so does empty data.
    if (command.isNull() || !groupDone())
        return QStringLiteral("no command or an incomplete last one");
    return QString();
}

// The image at a tenth of its size, in grey.
QImage Coarse(const QImage& image, const QSize& size)
{
    // The aspect ratio is ignored so that the result has exactly the size asked for and two images
    // can be compared pixel by pixel. Smooth scaling averages the source pixels instead of picking
    // single ones.
    return image.convertToFormat(QImage::Format_Grayscale8).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// For each paper the page takes two routes, through the PDF writer and pdftoppm and through
// TYearPage straight into an image, and the two results are compared as small grey images.
TEST(YearPageTest, PdfRendersAsTheDrawingDoes)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    ASSERT_FALSE(pdftoppm.isEmpty()) << "pdftoppm (poppler-utils, scripts/deps.sh test) is needed";
    const TYearPageContent content = SampleContent();
    const struct {
        const char* Name;
        TPageSetup Setup;
    } kCases[] = {
        {"A4 landscape", {TPaperSize::A4, false}},
        {"A4 portrait", {TPaperSize::A4, true}},
        {"A3 landscape", {TPaperSize::A3, false}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        // A new folder for each case, so a page.png from the case before cannot be taken for this
        // one's.
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
        QString problem;
        ASSERT_TRUE(WriteYearPageFile(content, c.Setup, TPageFormat::Pdf, pdf, problem)) << problem.toStdString();
        // 72 dpi: one pixel a point.
        QProcess render;
        // With -singlefile pdftoppm adds no page number to the name, only the extension, which
        // gives the page.png loaded below.
        render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                                folder.filePath(QStringLiteral("page"))});
        ASSERT_TRUE(render.waitForFinished(30000));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        const QImage printed(folder.filePath(QStringLiteral("page.png")));
        ASSERT_FALSE(printed.isNull());
        const QSizeF millimetres = TYearPage::PaperMillimetres(c.Setup);
        // Millimetres to points: 297 mm / 25.4 * 72 is about 841.9. The tolerance leaves room for
        // rounding to whole pixels.
        EXPECT_NEAR(printed.width(), millimetres.width() / 25.4 * 72, 1.5);
        EXPECT_NEAR(printed.height(), millimetres.height() / 25.4 * 72, 1.5);

        // Sized from the rendered PDF, not computed again, so that both images shrink by the same
        // factor.
        QImage drawn(printed.size(), QImage::Format_RGB32);
        {
            // The inner scope ends the painter before the image is read.
            QPainter painter(&drawn);
            TYearPage(content, c.Setup).Paint(painter, QRectF(QPointF(0, 0), QSizeF(drawn.size())));
        }
        // Coarsely: a pixel stands for about 7 × 7 points, so that the
        // rasterisers' antialiasing and hinting do not count, while a block
        // moved, missing or drawn twice does.
        const QSize coarse(printed.width() / 7, printed.height() / 7);
        const QImage a = Coarse(printed, coarse);
        const QImage b = Coarse(drawn, coarse);
        // The total catches a slight difference spread over the page, far a strong one in a few
        // places, and inked keeps two blank pages from passing as equal.
        double total = 0;
        int far = 0;
        int inked = 0;
        for (int y = 0; y < coarse.height(); ++y) {
            for (int x = 0; x < coarse.width(); ++x) {
                const int pa = qGray(a.pixel(x, y));
                const int pb = qGray(b.pixel(x, y));
                total += std::abs(pa - pb);
                far += std::abs(pa - pb) > 48;
                inked += pb < 230;
            }
        }
        const int pixels = coarse.width() * coarse.height();
        // A4 landscape gives about 120 × 85 = 10200 coarse pixels: more than 204 must have ink and
        // at most 5 may differ strongly.
        EXPECT_GT(inked, pixels / 50) << "the drawing has ink to compare";
        EXPECT_LT(total / pixels, 4.0);
        // (A month drawn as 11 instead of 6 and the title's last five
        // characters left out make 23 coarse pixels of an A4 page differ.)
        EXPECT_LE(far, pixels / 2000) << far << " of " << pixels << " coarse pixels differ";
    }
}

TEST(YearPageTest, SvgIsWellFormedAndKeepsEachLineAsOneText)
{
    const TYearPageContent content = SampleContent();
    const QByteArray svg = YearPageBytes(content, TPageSetup(), TPageFormat::Svg);
    QXmlStreamReader reader(svg);
    QStringList texts;
    int paths = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("svg")) {
            // The default setup is expected to be A4 landscape, with ten viewBox units to the
            // millimetre.
            EXPECT_EQ(reader.attributes().value(QLatin1String("width")), QLatin1String("297mm"));
            EXPECT_EQ(reader.attributes().value(QLatin1String("viewBox")), QLatin1String("0 0 2970 2100"));
        }
        paths += reader.name() == QLatin1String("path");
        if (reader.name() == QLatin1String("text"))
            texts.append(reader.readElementText());
    }
    // The loop also ends at the first XML error; only this check tells that from the real end of
    // the document.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_GT(paths, 12);
    // Qt hands each script's run over apart ("2027", "年", "カレンダー"): one text a line.
    EXPECT_TRUE(texts.contains(content.Title)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(content.Workplace)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("平日 20日・休日 10日")));
    // Two figures share one text element, parted by two full-width spaces; the third is not part
    // of it.
    EXPECT_TRUE(texts.contains(QStringLiteral("年間休日 123日　　所定労働日数 242日")));
}

TEST(YearPageTest, SvgPathDataIsValid)
{
    // The page's lines and frames come as polygons and paths alike; each
    // must be path data a viewer draws, commands as letters.
    for (const TPageSetup& setup : {TPageSetup(), TPageSetup{TPaperSize::A4, true}}) {
        const QByteArray svg = YearPageBytes(SampleContent(), setup, TPageFormat::Svg);
        QXmlStreamReader reader(svg);
        int paths = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("path"))
                continue;
            ++paths;
            const QString data = reader.attributes().value(QLatin1String("d")).toString();
            EXPECT_EQ(PathDataProblem(data), QString()) << data.toStdString();
        }
        ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        EXPECT_GT(paths, 12);
    }
    // Each kind of element the engine writes path data for.
    TSvgPaintDevice device(QSizeF(100, 50));
    {
        // Scoped so that painting has ended before Document() is read.
        QPainter painter(&device);
        painter.drawLine(QLineF(1, 2, 30, 2));
        painter.drawRect(QRectF(0, 0, 40, 30));
        // The same points are drawn closed as a polygon and open as a polyline.
        const QPointF triangle[] = {{0, 0}, {10, 0}, {5, 8}};
        painter.drawPolygon(triangle, 3, Qt::WindingFill);
        painter.drawPolyline(triangle, 3);
        QPainterPath path;
        path.moveTo(0, 0);
        path.cubicTo(1, 2, 3, 4, 5, 6);
        path.lineTo(9, 9);
        path.closeSubpath();
        painter.drawPath(path);
        painter.drawEllipse(QRectF(50, 10, 20, 20));
    }
    QXmlStreamReader reader(device.Document());
    QStringList all;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("path")) {
            const QString data = reader.attributes().value(QLatin1String("d")).toString();
            all.append(data);
            EXPECT_EQ(PathDataProblem(data), QString()) << data.toStdString();
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // One path for each of the six draw calls above: line, rectangle, polygon, polyline, path and
    // ellipse.
    EXPECT_EQ(all.size(), 6) << all.join(u'|').toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("M1 2L30 2"))) << all.join(u'|').toStdString();
}

TEST(YearPageTest, SvgKeepsPenBrushAndTransform)
{
    TSvgPaintDevice device(QSizeF(100, 50));
    {
        QPainter painter(&device);
        // Expected back as the last two numbers of the matrix, not added to the rectangle's
        // coordinates.
        painter.translate(10, 20);
        painter.setPen(QPen(QColor(0x12, 0x34, 0x56), 3));
        // Alpha 128 of 255 is about 0.502, so the text searched for below stops after 0.50 and
        // leaves the further digits open.
        painter.setBrush(QColor(0xff, 0, 0, 128));
        painter.drawRect(QRectF(0, 0, 40, 30));
    }
    const QString document = QString::fromUtf8(device.Document());
    EXPECT_TRUE(document.contains(QStringLiteral("width=\"100mm\" height=\"50mm\" viewBox=\"0 0 1000 500\"")));
    EXPECT_TRUE(document.contains(QStringLiteral("stroke=\"#123456\" stroke-width=\"3\""))) << document.toStdString();
    EXPECT_TRUE(document.contains(QStringLiteral("fill=\"#ff0000\" fill-opacity=\"0.50")));
    EXPECT_TRUE(document.contains(QStringLiteral("transform=\"matrix(1 0 0 1 10 20)\"")));
}
