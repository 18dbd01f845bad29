#pragma once

// Reads back what was printed into a PDF, as pdftotext (poppler-utils) sees it.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_support {

// The text of each page.
inline QStringList pdf_pages(const QString& pdf)
{
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed (package poppler-utils): "
                      << pdftotext.readAllStandardError().toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f');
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

} // namespace test_support
