#include "shell/system_printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

PrintResult SystemPrinter::print_document(const std::string& title, const std::vector<std::string>& lines)
{
    // Without a printer QPrinter quietly falls back to PDF output with no file
    // name and then fails to begin; say what is really wrong instead.
    if (pdf_file_.isEmpty() && QPrinterInfo::availablePrinters().isEmpty())
        return {PrintOutcome::no_printer,
                "No printer is installed. Add a printer to your system to print help topics."};

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(title));
    if (!pdf_file_.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf_file_);
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString where = pdf_file_.isEmpty() ? printer.printerName() : pdf_file_;
        return {PrintOutcome::failed, "The printer \"" + where.toStdString() + "\" could not start printing."};
    }

    // The printer has no font of its own here; a plain 10-point face stands in
    // for the one a printer driver would choose.
    const QFont font("Arial", 10);
    painter.setFont(font);
    const QFontMetrics metrics(font, &printer);
    const int line_height = metrics.lineSpacing();
    const int page_height = painter.viewport().height();

    int baseline = metrics.ascent();
    auto print_line = [&](const std::string& text) -> bool {
        if (baseline + metrics.descent() > page_height) {
            if (!printer.newPage())
                return false;
            baseline = metrics.ascent();
        }
        painter.drawText(0, baseline, QString::fromStdString(text));
        baseline += line_height;
        return true;
    };

    bool ok = print_line(title) && print_line("");
    for (auto line = lines.begin(); ok && line != lines.end(); ++line)
        ok = print_line(*line);
    // end() sends the document to the printer; only then is it really printed.
    if (!painter.end() || !ok)
        return {PrintOutcome::failed, "The help topic could not be printed completely."};
    return {PrintOutcome::printed, {}};
}
