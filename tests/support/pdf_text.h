#pragma once

// Reads back what was printed into a PDF, as pdftotext (poppler-utils) sees it.

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace test_support {

// What pdftotext writes for the file with these options; empty when it fails.
inline QString pdftotext_output(const QString& pdf, const QStringList& options)
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", options + QStringList{pdf, "-"});
    if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed (package poppler-utils): "
                      << pdftotext.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The text of each page.
inline QStringList pdf_pages(const QString& pdf)
{
    QStringList pages = pdftotext_output(pdf, {"-layout"}).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Every line of every page, without the blanks around it.
inline std::vector<std::string> text_lines(const QStringList& pages)
{
    std::vector<std::string> lines;
    for (const QString& page : pages)
        for (const QString& line : page.split('\n'))
            lines.push_back(line.trimmed().toStdString());
    return lines;
}

// A PDF measures its pages in points.
constexpr double points_per_mm = 72 / 25.4;

// Where the text stands on one printed page, in points from the page's
// top-left corner.
struct PdfPageText {
    QSizeF page;
    // Around every word of the page; null on a page without words.
    QRectF text;
    // The height of the tallest word's box: about one line.
    double line_height = 0;
};

// Each page's size and where its words stand, from pdftotext -bbox.
inline std::vector<PdfPageText> pdf_text_places(const QString& pdf)
{
    static const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re");
    std::vector<PdfPageText> pages;
    for (const QString& line : pdftotext_output(pdf, {"-bbox"}).split('\n')) {
        if (const QRegularExpressionMatch m = page.match(line); m.hasMatch()) {
            pages.push_back({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}, 0});
        } else if (const QRegularExpressionMatch w = word.match(line); w.hasMatch() && !pages.empty()) {
            const QRectF box(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                             QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()));
            PdfPageText& last = pages.back();
            last.text = last.text.isNull() ? box : last.text.united(box);
            last.line_height = std::max(last.line_height, box.height());
        }
    }
    return pages;
}

} // namespace test_support
