#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "games/four_plate_problem.h"
#include "games/game_flow_rules.h"
#include "games/match_test.h"
#include "games/rearrange_problem.h"
#include "scores/rank_table.h"
#include "shell/help_text.h"
#include "shell/help_topics.h"
#include "shell/program_state.h"

namespace {

std::string letters(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s.push_back(static_cast<char>('a' + i % 26));
    return s;
}

struct WrapCase {
    const char* name;
    std::string text;
    std::string printed;
};

// Named in test listings by the case name rather than by its bytes.
void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.name;
}

class WrapHelpText : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapHelpText, BreaksBeforeTheFirstBlankPastSeventyCharacters)
{
    EXPECT_EQ(wrap_help_text(GetParam().text), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WrapHelpText,
    ::testing::Values(
        WrapCase{"blank_after_71_characters_breaks", letters(71) + " end", letters(71) + "\r\n end"},
        WrapCase{"blank_after_70_characters_stays", letters(70) + " end", letters(70) + " end"},
        // The CR and LF of the text count towards the line.
        WrapCase{"after_crlf_69_characters_break", "x\r\n" + letters(69) + " end",
                 "x\r\n" + letters(69) + "\r\n end"},
        WrapCase{"after_crlf_68_characters_stay", "x\r\n" + letters(68) + " end",
                 "x\r\n" + letters(68) + " end"},
        // The blank that starts the new line counts towards it.
        WrapCase{"after_a_break_the_leading_blank_counts",
                 letters(71) + " " + letters(70) + " end",
                 letters(71) + "\r\n " + letters(70) + "\r\n end"},
        WrapCase{"after_a_break_69_more_characters_stay",
                 letters(71) + " " + letters(69) + " end",
                 letters(71) + "\r\n " + letters(69) + " end"},
        WrapCase{"lf_alone_does_not_reset", "x\n" + letters(69) + " end",
                 "x\n" + letters(69) + "\r\n end"},
        WrapCase{"run_without_blanks_is_unbroken", letters(200), letters(200)},
        // Characters, not bytes: each of these lines is 70 characters but more
        // than 70 bytes of UTF-8 before its blank.
        WrapCase{"accented_letters_count_once", "\u00e9\u00e8" + letters(68) + " end",
                 "\u00e9\u00e8" + letters(68) + " end"},
        WrapCase{"three_byte_character_counts_once", "\u2019" + letters(69) + " end",
                 "\u2019" + letters(69) + " end"},
        WrapCase{"accented_letter_breaks_at_71_characters", "\u00e9" + letters(70) + " end",
                 "\u00e9" + letters(70) + "\r\n end"},
        WrapCase{"leading_line_end_is_kept", "\r\nKeep challenging yourself!",
                 "\r\nKeep challenging yourself!"},
        WrapCase{"empty_text", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Printed lines

struct LinesCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintedHelpLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(PrintedHelpLines, CutsTheWrappedTextAtEveryLineEnd)
{
    EXPECT_EQ(printed_help_lines(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PrintedHelpLines,
    ::testing::Values(
        LinesCase{"leading_line_end_prints_an_empty_first_line", "\r\nKeep at it.", {"", "Keep at it."}},
        LinesCase{"paragraphs_keep_their_empty_line", "One.\r\n\r\nTwo.", {"One.", "", "Two."}},
        LinesCase{"inserted_break_starts_a_line_with_the_blank", letters(71) + " end",
                  {letters(71), " end"}},
        LinesCase{"final_line_end_opens_no_line", "One.\r\n", {"One."}},
        LinesCase{"lone_lf_or_cr_still_ends_a_line", "a\nb\rc", {"a", "b", "c"}},
        LinesCase{"empty_text_is_one_empty_line", "", {""}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The help topics

std::string text_of(int topic)
{
    const HelpTopic* found = find_help_topic(topic);
    return found ? std::string(found->text) : std::string();
}

struct TopicCase {
    int number;
    const char* title;
    bool opens_with_line_end;
    const char* first_sentence;
    int about_length;
};

void PrintTo(const TopicCase& c, std::ostream* os)
{
    *os << "topic " << c.number;
}

class HelpTopicShape : public ::testing::TestWithParam<TopicCase> {};

TEST_P(HelpTopicShape, HasItsTitleFirstSentenceAndLength)
{
    const TopicCase& c = GetParam();
    const HelpTopic* topic = find_help_topic(c.number);
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->title, c.title);
    const std::string opening = std::string(c.opens_with_line_end ? "\r\n" : "") + c.first_sentence;
    EXPECT_TRUE(topic->text.starts_with(opening)) << topic->text.substr(0, 120);
    // "About" the length: within a quarter either way.
    EXPECT_GE(topic->text.size(), c.about_length * 3 / 4);
    EXPECT_LE(topic->text.size(), c.about_length * 5 / 4);
}

TEST_P(HelpTopicShape, EndsItsLinesWithCrLfOnly)
{
    // The printout counts a line's CR and LF; a lone LF would not restart the count.
    const std::string text = text_of(GetParam().number);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "lone CR at " << i;
        }
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "lone LF at " << i;
        }
    }
    EXPECT_EQ(text.find("\r\n\r\n\r\n"), std::string::npos) << "paragraphs are one empty line apart";
}

INSTANTIATE_TEST_SUITE_P(
    Topics, HelpTopicShape,
    ::testing::Values(
        TopicCase{2, "Two or more matches explained", false,
                  "Sometimes the two numbers on the license plate match in two or more ways.", 970},
        TopicCase{7, "Browsing", false,
                  "To \"browse\" through the game, go the Options menus at the top of the screen and "
                  "choose Combat! Vorsus.",
                  600},
        TopicCase{16, "General Description", false,
                  "Digitroad is a game you can play on the road as well as on the computer.", 12300},
        TopicCase{17, "Scoring", true,
                  "Each problem solved is worth a maximum of 100 points plus the time bonus of up to ",
                  1030},
        TopicCase{18, "Why Play?", false,
                  "Playing this game will improve your math skills and hopefully involve you in using "
                  "math on a day to day basis as you're traveling on the road.",
                  940},
        TopicCase{20, "Game Tips and Strategies", true, "Keep challenging yourself!", 750},
        TopicCase{21, "Combat! Game Instructions", false,
                  "The Combat! Vorsus game is an exciting two-player head-to head version of the "
                  "Digitroad game.",
                  1000}),
    [](const auto& info) { return "topic_" + std::to_string(info.param.number); });

TEST(HelpTopics, TitlesGoUnderTheirNumbers)
{
    ProgramState state;
    fill_help_topic_titles(state);
    EXPECT_EQ(state.help_topic_titles[2], "Two or more matches explained");
    EXPECT_EQ(state.help_topic_titles[21], "Combat! Game Instructions");
    int filled = 0;
    for (const std::string& title : state.help_topic_titles)
        filled += !title.empty();
    EXPECT_EQ(filled, 7);
    EXPECT_EQ(find_help_topic(3), nullptr);
}

// ---- What the texts say against the rules

std::string collapse_blanks(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::vector<std::string> collapsed(const std::vector<std::string>& formulas)
{
    std::vector<std::string> out;
    for (const std::string& f : formulas)
        out.push_back(collapse_blanks(f));
    return out;
}

std::vector<std::string> split(const std::string& text, const std::regex& separator)
{
    std::vector<std::string> parts;
    std::copy(std::sregex_token_iterator(text.begin(), text.end(), separator, -1),
              std::sregex_token_iterator(), std::back_inserter(parts));
    return parts;
}

// The value of one side of a formula: "4 x 8" or "32".
int side_value(const std::string& side)
{
    static const std::regex operation(R"((\d+) ([-x+/]) (\d+))");
    std::smatch m;
    if (!std::regex_match(side, m, operation))
        return std::stoi(side);
    const int a = std::stoi(m[1]), b = std::stoi(m[3]);
    switch (m[2].str()[0]) {
    case '+': return a + b;
    case '-': return a - b;
    case 'x': return a * b;
    default: return b != 0 && a % b == 0 ? a / b : -1;
    }
}

int formula_value(const std::string& formula)
{
    return side_value(formula.substr(formula.find(" = ") + 3));
}

// True when side is a digit operation of number as the game works it out:
// the difference takes the smaller digit from the larger, the quotient needs
// both digits 2 or more and an exact division.
bool is_digit_operation_of(const std::string& side, int number)
{
    static const std::regex operation(R"((\d) ([-x+/]) (\d))");
    std::smatch m;
    if (!std::regex_match(side, m, operation))
        return false;
    const int a = std::stoi(m[1]), b = std::stoi(m[3]);
    const int tens = number / 10, units = number % 10;
    if (!((a == tens && b == units) || (a == units && b == tens)))
        return false;
    switch (m[2].str()[0]) {
    case '-': return a >= b;
    case '/': return a >= b && b >= 2 && a % b == 0;
    default: return true;
    }
}

struct Pair {
    int first;
    int second;
    bool operator<(const Pair& o) const { return std::tie(first, second) < std::tie(o.first, o.second); }
};

// "26 and 93 match by 2 x 6 = 9 + 3 and 6 / 2 = 9 / 3, matching on 12 and on 3."
// The formulas named must be exactly the match test's, in its order, and the
// numbers they match on the values of those formulas.
std::set<Pair> check_match_claims(const std::string& text)
{
    static const std::regex claim(R"((\d\d) and (\d\d) match (?:\w+,? )?by ([^.;(]+))");
    static const std::regex clause_end(R"(, (?=[a-z]))");
    static const std::regex list_separator(R"(, | and )");
    static const std::regex number(R"(\d+)");
    std::set<Pair> checked;
    for (std::sregex_iterator it(text.begin(), text.end(), claim), end; it != end; ++it) {
        const Pair pair{std::stoi((*it)[1]), std::stoi((*it)[2])};
        const std::string clause = (*it)[3];
        std::smatch cut;
        const bool has_rest = std::regex_search(clause, cut, clause_end);
        const std::string named = has_rest ? clause.substr(0, cut.position(0)) : clause;
        const std::vector<std::string> formulas = split(named, list_separator);
        const MatchResult result = find_matches(pair.first, pair.second);
        EXPECT_EQ(formulas, collapsed(result.match_formulas))
            << pair.first << " and " << pair.second << ": " << it->str();
        const std::string rest = has_rest ? clause.substr(cut.position(0) + 2) : "";
        if (rest.starts_with("matching on")) {
            std::vector<int> on;
            for (std::sregex_iterator n(rest.begin(), rest.end(), number), none; n != none; ++n)
                on.push_back(std::stoi(n->str()));
            std::vector<int> values;
            for (const std::string& f : formulas)
                values.push_back(formula_value(f));
            EXPECT_EQ(on, values) << it->str();
        }
        checked.insert(pair);
    }
    return checked;
}

std::set<Pair> check_no_match_claims(const std::string& text)
{
    static const std::regex claim(R"((\d\d) and (\d\d) do(?:es)? not match)");
    std::set<Pair> checked;
    for (std::sregex_iterator it(text.begin(), text.end(), claim), end; it != end; ++it) {
        const Pair pair{std::stoi((*it)[1]), std::stoi((*it)[2])};
        EXPECT_FALSE(find_matches(pair.first, pair.second).any_match) << it->str();
        checked.insert(pair);
    }
    return checked;
}

// Every formula in a text belongs to the pair last named before it on its
// line: it is one of that pair's counted matches, or a further way that the
// text shows matching on a number already counted.
void check_every_formula(const std::string& text)
{
    static const std::regex formula(R"(\d+ [-x+/] \d+ = \d+(?: [-x+/] \d+)?)");
    static const std::regex pair_named(R"((\d\d) and (\d\d))");
    for (const std::string& line : split(text, std::regex("\r\n"))) {
        for (std::sregex_iterator it(line.begin(), line.end(), formula), end; it != end; ++it) {
            const std::string before = line.substr(0, static_cast<std::size_t>(it->position()));
            std::optional<Pair> pair;
            for (std::sregex_iterator p(before.begin(), before.end(), pair_named), none; p != none; ++p)
                pair = Pair{std::stoi((*p)[1]), std::stoi((*p)[2])};
            ASSERT_TRUE(pair) << "formula without its numbers: " << it->str();
            const MatchResult result = find_matches(pair->first, pair->second);
            const std::vector<std::string> counted = collapsed(result.match_formulas);
            if (std::find(counted.begin(), counted.end(), it->str()) != counted.end())
                continue;
            const std::string f = it->str();
            const std::string left = f.substr(0, f.find(" = ")), right = f.substr(f.find(" = ") + 3);
            EXPECT_TRUE(is_digit_operation_of(left, pair->first) && is_digit_operation_of(right, pair->second) &&
                        side_value(left) == side_value(right) &&
                        std::ranges::count(result.matched_values, side_value(right)) == 1)
                << f << " is no way of matching " << pair->first << " and " << pair->second;
        }
    }
}

TEST(HelpTopicRules, ExamplesOfMatchesAreWhatTheMatchTestFinds)
{
    for (const HelpTopic& topic : help_topics()) {
        SCOPED_TRACE("topic " + std::to_string(topic.number));
        const std::string text(topic.text);
        check_match_claims(text);
        check_no_match_claims(text);
        check_every_formula(text);
    }
    // The explanation of two or more matches keeps all of its examples.
    const std::set<Pair> topic2 = check_match_claims(text_of(2));
    for (Pair p : {Pair{26, 93}, Pair{16, 33}, Pair{12, 24}, Pair{12, 31}, Pair{59, 41}, Pair{86, 42}})
        EXPECT_TRUE(topic2.contains(p)) << p.first << " and " << p.second;
}

// "levels 2, 3, 4 and 6", "level 1", "levels 8 to 11".
std::vector<int> level_list(const std::string& words)
{
    static const std::regex item(R"((\d+)(?: to (\d+))?)");
    std::vector<int> levels;
    for (std::sregex_iterator it(words.begin(), words.end(), item), end; it != end; ++it) {
        const int from = std::stoi((*it)[1]);
        const int to = (*it)[2].matched ? std::stoi((*it)[2]) : from;
        for (int level = from; level <= to; ++level)
            levels.push_back(level);
    }
    return levels;
}

// A list of levels; a number that goes on to say what it costs or lasts
// ("25 on levels ...", "120 seconds") starts the next claim instead.
const char* const levels_pattern = R"(levels? (\d+(?:(?:, | and | to )\d+\b(?! on| seconds| points))*))";

std::vector<std::string> sentences_with(const std::string& text, const std::string& words)
{
    std::vector<std::string> found;
    for (const std::string& sentence : split(text, std::regex(R"(\.(?: |\r\n|$))")))
        if (sentence.find(words) != std::string::npos)
            found.push_back(sentence);
    return found;
}

// The sections "Level 1" to "Level 11" of the general description.
std::string level_section(int level)
{
    const std::string text = text_of(16);
    const std::string heading = "\r\nLevel " + std::to_string(level) + "\r\n";
    const std::size_t start = text.find(heading);
    if (start == std::string::npos)
        return {};
    const std::size_t end = text.find("\r\nLevel ", start + heading.size());
    return text.substr(start + heading.size(), end == std::string::npos ? std::string::npos : end - start);
}

TEST(HelpTopicRules, WrongAnswerCostsAreTheGamesPenalties)
{
    const std::regex per_levels(std::string(R"((\d+)(?: points)? on )") + levels_pattern);
    for (int topic : {16, 17}) {
        SCOPED_TRACE("topic " + std::to_string(topic));
        const std::vector<std::string> sentences = sentences_with(text_of(topic), "wrong answer costs");
        int full_lists = 0;
        for (const std::string& sentence : sentences) {
            std::vector<int> covered;
            for (std::sregex_iterator it(sentence.begin(), sentence.end(), per_levels), end; it != end; ++it)
                for (int level : level_list((*it)[2])) {
                    EXPECT_EQ(std::stoi((*it)[1]), wrong_answer_penalty(level)) << "level " << level;
                    covered.push_back(level);
                }
            if (!covered.empty()) {
                std::ranges::sort(covered);
                EXPECT_EQ(covered, level_list("1 to 11")) << sentence;
                ++full_lists;
            }
        }
        EXPECT_EQ(full_lists, 1) << "one sentence gives the cost of every level";
    }
    const std::regex cost(R"(wrong answer costs (\d+) points)");
    for (int level = 1; level <= 11; ++level) {
        const std::string section = level_section(level);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(section, m, cost)) << "level " << level;
        EXPECT_EQ(std::stoi(m[1]), wrong_answer_penalty(level)) << "level " << level;
    }
}

TEST(HelpTopicRules, TimeTrialSecondsAreTheScreensAllowances)
{
    const std::regex allowance(std::string(R"((\d+) seconds on )") + levels_pattern);
    const std::string text = text_of(16);
    std::vector<int> covered;
    for (std::sregex_iterator it(text.begin(), text.end(), allowance), end; it != end; ++it)
        for (int level : level_list((*it)[2])) {
            EXPECT_EQ(std::stoi((*it)[1]), time_trial_allowance(level)) << "level " << level;
            covered.push_back(level);
        }
    std::ranges::sort(covered);
    EXPECT_EQ(covered, level_list("1 to 11"));
}

TEST(HelpTopicRules, TimeBonusStartsAndEndsWhereTheGameCountsIt)
{
    const std::regex start(R"((?:up to|starts at) (\d+) points)");
    const std::regex gone(R"((?:gone|zero) after (\d+) seconds)");
    for (int topic : {16, 17}) {
        SCOPED_TRACE("topic " + std::to_string(topic));
        const std::string text = text_of(topic);
        int claims = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), start), end; it != end; ++it, ++claims)
            EXPECT_EQ(std::stoi((*it)[1]), time_bonus_points(0.0)) << it->str();
        for (std::sregex_iterator it(text.begin(), text.end(), gone), end; it != end; ++it, ++claims) {
            const int seconds = std::stoi((*it)[1]);
            EXPECT_EQ(time_bonus_points(seconds), 0) << it->str();
            EXPECT_GT(time_bonus_points(seconds - 1), 0) << it->str();
        }
        EXPECT_GE(claims, 2);
    }
}

TEST(HelpTopicRules, RanksAreTheTenProblemLadders)
{
    const std::string text = text_of(17);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(Ten Problem Game at level \d+ that scores (\d+) ranks '(\w+))")));
    const RankTable& table = RankTable::ten_problem();
    std::string word = m[2];
    std::ranges::transform(word, word.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(table.row(table.rank_of(std::stoi(m[1]))).name, word);

    EXPECT_THAT(text_of(16), ::testing::HasSubstr("from \"Novice\" to \"Zenithar.\""));
    EXPECT_EQ(table.row(0).name, "NOVICE");
    EXPECT_EQ(table.row(RankTable::rank_count - 1).name, "ZENITHAR");
}

TEST(HelpTopicRules, TwoOrMoreMatchesAreAskedOnTheLevelsThatAskForThem)
{
    const std::string text = text_of(2);
    const std::string opening = text.substr(0, text.find("\r\n"));
    std::vector<int> named;
    const std::regex levels(levels_pattern);
    for (std::sregex_iterator it(opening.begin(), opening.end(), levels), end; it != end; ++it)
        for (int level : level_list((*it)[1]))
            named.push_back(level);
    std::ranges::sort(named);
    std::vector<int> asking;
    for (int level = 1; level <= 11; ++level)
        if (level_wants_two_matches(level) || rearrange_level_wants_two_matches(level))
            asking.push_back(level);
    EXPECT_EQ(named, asking);
}

TEST(HelpTopicRules, NoSolutionButtonIsDescribedOnItsLevelsOnly)
{
    for (int level = 1; level <= 11; ++level) {
        const bool offered = level_has_no_solution_button(level) || rearrange_level_has_no_solution_button(level);
        const std::string section = level_section(level);
        ASSERT_FALSE(section.empty()) << "level " << level;
        EXPECT_EQ(section.find("\"No Solution\"") != std::string::npos, offered) << "level " << level;
    }
    std::smatch m;
    const std::string combat = text_of(21);
    ASSERT_TRUE(std::regex_search(combat, m, std::regex(std::string("\"No Solution\" on ") + levels_pattern)));
    for (int level : level_list(m[1]))
        EXPECT_TRUE(level_has_no_solution_button(level)) << "level " << level;
}

} // namespace

