#include <QDir>
#include <QPrinterInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/help_text.h"
#include "shell/help_topics.h"
#include "shell/system_printer.h"
#include "support/pdf_text.h"

namespace {

using namespace test_support;

class PrinterTest : public ::testing::Test {
protected:
    QTemporaryDir folder_;
    QString pdf_ = folder_.filePath("topic.pdf");
};

TEST_F(PrinterTest, PrintsTheTitleAnEmptyLineAndTheText)
{
    SystemPrinter printer(pdf_);
    const PrintResult result =
        printer.print_document("How to Play", {"Two numbers match when one is a multiple", "of the other.",
                                               "Zoë’s plate: 24 and 12"});
    ASSERT_EQ(result.outcome, PrintOutcome::printed) << result.detail;

    const QStringList pages = pdf_pages(pdf_);
    ASSERT_EQ(pages.size(), 1);
    std::vector<std::string> lines = text_lines(pages);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    EXPECT_EQ(lines, (std::vector<std::string>{"How to Play", "", "Two numbers match when one is a multiple",
                                               "of the other.", "Zoë’s plate: 24 and 12"}));
}

// Catches a printer that draws past the bottom of the page instead of
// starting a new one.
TEST_F(PrinterTest, LongTopicContinuesOnNewPages)
{
    std::vector<std::string> text;
    for (int i = 1; i <= 200; ++i)
        text.push_back("Line " + std::to_string(i));
    SystemPrinter printer(pdf_);
    ASSERT_EQ(printer.print_document("Long Topic", text).outcome, PrintOutcome::printed);

    const QStringList pages = pdf_pages(pdf_);
    EXPECT_GE(pages.size(), 3);
    std::vector<std::string> printed = text_lines(pages);
    std::erase(printed, std::string());
    std::vector<std::string> expected{"Long Topic"};
    for (const std::string& line : text)
        expected.push_back(line);
    EXPECT_EQ(printed, expected);
}

// The printed page keeps ordinary margins of 25 mm: the text begins that far
// in from the page's left and top edges and stays as far from its right and
// bottom ones, and a full page is printed down to its bottom margin. Catches
// the 10-point margins the page once had.
TEST_F(PrinterTest, TopicKeepsOrdinaryMarginsOnEveryPage)
{
    const HelpTopic* topic = find_help_topic(16); // the longest, over several pages
    ASSERT_NE(topic, nullptr);
    SystemPrinter printer(pdf_);
    ASSERT_EQ(printer.print_document(std::string(topic->title), printed_help_lines(topic->text)).outcome,
              PrintOutcome::printed);

    const std::vector<PdfPageText> pages = pdf_text_places(pdf_);
    ASSERT_GE(pages.size(), 2u);
    const double margin = 25 * points_per_mm;
    // A letter's side bearing, the font's ascent above the tallest letter.
    const double slack = points_per_mm;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const PdfPageText& page = pages[i];
        ASSERT_FALSE(page.text.isNull());
        EXPECT_NEAR(page.text.left(), margin, slack);
        // The title heads the first page; a later one may open with the
        // empty line between two paragraphs.
        EXPECT_GE(page.text.top(), margin - slack);
        EXPECT_LE(page.text.top(), margin + (i == 0 ? 0 : page.line_height) + slack);
        EXPECT_LE(page.text.right(), page.page.width() - margin);
        EXPECT_LE(page.text.bottom(), page.page.height() - margin);
        if (i + 1 < pages.size()) {
            EXPECT_GT(page.text.bottom(), page.page.height() - margin - 2 * page.line_height)
                << "a full page ends at its bottom margin";
        }
    }
}

TEST_F(PrinterTest, OutputThatCannotStartIsAFailureNotAPrintout)
{
    SystemPrinter printer(folder_.filePath("missing-folder/topic.pdf"));
    const PrintResult result = printer.print_document("Title", {"text"});
    EXPECT_EQ(result.outcome, PrintOutcome::failed);
    EXPECT_FALSE(result.detail.empty());
}

// Catches the silent fallback of QPrinter to a nameless PDF when the system
// has no printer at all.
TEST_F(PrinterTest, NoPrinterInstalledIsSaidPlainly)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    SystemPrinter printer;
    const PrintResult result = printer.print_document("Title", {"text"});
    EXPECT_EQ(result.outcome, PrintOutcome::no_printer);
    EXPECT_THAT(result.detail, ::testing::HasSubstr("No printer"));
}

} // namespace
