#pragma once

#include <QString>

#include <utility>

#include "shell/platform.h"

// Prints help topics on the desktop's default printer, or into a PDF file
// when one is named (how the tests read back what was printed).
//
// For the printer the topic is laid out as a PDF and handed to CUPS as a job
// of our own. Qt's CUPS engine sends its job when the painter ends and
// reports success whatever the queue answered, so a queue that refuses the
// job would lose the printout in silence; here a queue that is stopped, does
// not accept jobs or refuses this one comes back as a failure with its reason.
class SystemPrinter final : public Printer {
public:
    SystemPrinter() = default;
    explicit SystemPrinter(QString pdf_file) : pdf_file_(std::move(pdf_file)) {}

    PrintResult print_document(const std::string& title, const std::vector<std::string>& lines) override;

private:
    QString pdf_file_;
};
