#pragma once

#include <QString>

#include <utility>

#include "shell/platform.h"

// Prints help topics on the desktop's default printer, or into a PDF file
// when one is named (how the tests read back what was printed).
class SystemPrinter final : public Printer {
public:
    SystemPrinter() = default;
    explicit SystemPrinter(QString pdf_file) : pdf_file_(std::move(pdf_file)) {}

    PrintResult print_document(const std::string& title, const std::vector<std::string>& lines) override;

private:
    QString pdf_file_;
};
