#include "shell/system_printer.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

const char* const no_printer_message = "No printer is installed. Add a printer to your system to print help topics.";

// Ordinary margins all round, as a typed page has them, well clear of any
// printer's unprintable edge.
constexpr double page_margin_mm = 25.0;

// Lays the topic out on the pages of a PDF file: the title, an empty line,
// then the lines, starting a new page when one is full. `where` names the
// printout in a message.
PrintResult write_pdf(const QString& file, const QPageSize& page_size, const std::string& where,
                      const std::string& title, const std::vector<std::string>& lines)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(title));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    if (page_size.isValid())
        printer.setPageSize(page_size);
    printer.setPageMargins(QMarginsF(page_margin_mm, page_margin_mm, page_margin_mm, page_margin_mm),
                           QPageLayout::Millimeter);

    QPainter painter;
    if (!painter.begin(&printer))
        return {PrintOutcome::failed, "The printout for " + where + " could not be started."};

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
    if (!painter.end() || !ok)
        return {PrintOutcome::failed, "The help topic could not be printed completely."};
    return {PrintOutcome::printed, {}};
}

struct DestinationFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Destination = std::unique_ptr<cups_dest_t, DestinationFree>;

bool has_printers()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cupsFreeDests(count, dests);
    return count > 0;
}

std::string_view option(const cups_dest_t& dest, const char* name)
{
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

// Why the queue is as it is, in the words of whoever stopped it or turned it
// away; empty when nobody said. The destination's options leave this out.
std::string state_message(const cups_dest_t& dest)
{
    const std::string uri(option(dest, "printer-uri-supported"));
    if (uri.empty())
        return {};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_attribute_t* found = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT);
    const char* text = found ? ippGetString(found, 0, nullptr) : nullptr;
    std::string message = text ? text : "";
    ippDelete(response);
    return message;
}

PrintResult print_on_default_printer(const std::string& title, const std::vector<std::string>& lines)
{
    const Destination dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
    if (!dest) {
        if (!has_printers())
            return {PrintOutcome::no_printer, no_printer_message};
        return {PrintOutcome::failed, "No printer is chosen as the default. Choose one in your system's printer "
                                      "settings to print help topics."};
    }
    const std::string name = dest->name;

    // A job sent to such a queue would only wait in it, or be turned away.
    const bool rejecting = option(*dest, "printer-is-accepting-jobs") == "false";
    const bool stopped = std::atoi(std::string(option(*dest, "printer-state")).c_str()) == IPP_PSTATE_STOPPED;
    if (rejecting || stopped) {
        const std::string message = state_message(*dest);
        return {PrintOutcome::failed, "The printer \"" + name + "\" " +
                                          (rejecting ? "is not accepting print jobs" : "is stopped") +
                                          (message.empty() ? "." : " (\"" + message + "\").")};
    }

    const QTemporaryDir folder;
    if (!folder.isValid())
        return {PrintOutcome::failed, "There is no room for the printout in the temporary folder."};
    const QString file = folder.filePath("help-topic.pdf");
    const PrintResult laid_out =
        write_pdf(file, QPrinterInfo::printerInfo(QString::fromStdString(name)).defaultPageSize(),
                  "the printer \"" + name + "\"", title, lines);
    if (laid_out.outcome != PrintOutcome::printed)
        return laid_out;

    // The destination's options are the user's own defaults for the printer,
    // passed on as the lp command does.
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest->name, QFile::encodeName(file).constData(), title.c_str(),
                                   dest->num_options, dest->options);
    if (job == 0) {
        std::string reason = cupsLastErrorString();
        if (reason.ends_with('.'))
            reason.pop_back();
        return {PrintOutcome::failed, "The printer \"" + name + "\" refused the job: " + reason + "."};
    }
    return {PrintOutcome::printed, {}};
}

} // namespace

PrintResult SystemPrinter::print_document(const std::string& title, const std::vector<std::string>& lines)
{
    if (!pdf_file_.isEmpty())
        return write_pdf(pdf_file_, QPageSize(), "\"" + pdf_file_.toStdString() + "\"", title, lines);
    return print_on_default_printer(title, lines);
}
