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
#include "games/plate_problems.h"
#include "games/rearrange_problem.h"
#include "scores/promotion.h"
#include "scores/rank_table.h"
#include "scores/score_summary.h"
#include "shell/help_text.h"
#include "shell/help_topics.h"
#include "shell/program_state.h"
#include "seeded_random.h"

namespace {

using namespace test_support;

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

// "2 x 6 = 9 + 3", "14 x 4 = 56".
const std::regex formula(R"(\d+ [-x+/] \d+ = \d+(?: [-x+/] \d+)?)");
const std::regex pair_named(R"((\d\d) and (\d\d))");

// Every formula in a text belongs to the pair last named before it on its
// line: it is one of that pair's counted matches, or a further way that the
// text shows matching on a number already counted.
void check_every_formula(const std::string& text)
{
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
    for (Pair p : {Pair{26, 93}, Pair{16, 33}, Pair{12, 24}, Pair{12, 31}, Pair{59, 22}, Pair{86, 42}})
        EXPECT_TRUE(topic2.contains(p)) << p.first << " and " << p.second;
}

// Regression: an incorrect example (59 and 41) once showed only the way that
// counts, not the second way on the same number that a player might count.
TEST(HelpTopicRules, IncorrectExamplesShowTheWayThatDoesNotCount)
{
    const std::string text = text_of(2);
    const std::size_t start = text.find("Incorrect examples");
    ASSERT_NE(start, std::string::npos);
    const std::vector<std::string> lines = split(text.substr(start), std::regex("\r\n"));
    ASSERT_GE(lines.size(), 3u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::smatch named;
        ASSERT_TRUE(std::regex_search(line, named, pair_named)) << line;
        EXPECT_EQ(find_matches(std::stoi(named[1]), std::stoi(named[2])).match_count, 1) << line;
        // The counted way and at least one more; ExamplesOfMatchesAreWhatTheMatchTestFinds checks
        // that each further way is real and on the number already counted.
        const auto ways =
            std::distance(std::sregex_iterator(line.begin(), line.end(), formula), std::sregex_iterator());
        EXPECT_GE(ways, 2) << line;
    }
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

// A number as the texts write it, in figures or in words.
const std::string number_words = "(\\d+|one|two|three|four|five|ten|eleven|thirty|half)";

int number_value(const std::string& word)
{
    static const std::pair<const char*, int> words[] = {{"one", 1},  {"two", 2},     {"three", 3},  {"four", 4},
                                                        {"five", 5}, {"ten", 10},    {"eleven", 11}, {"thirty", 30},
                                                        {"eleventh", 11}};
    for (const auto& [name, value] : words)
        if (word == name)
            return value;
    return std::stoi(word);
}

// The figures that the texts give and the rules know, by the words that give
// them. Each is checked against the rules below, and every count of points,
// seconds, problems or games in the texts must be one of them (or one of the
// few screen facts listed with EveryFigureInTheTextsIsChecked).
namespace claim {
const std::string penalty_on_levels = std::string(R"((\d+)(?: points)? on )") + levels_pattern;
const std::string penalty_of_a_level = R"(wrong answer costs (\d+) points)";
const std::string time_trial_allowance = std::string(R"((\d+) seconds on )") + levels_pattern;
const std::string bonus_start = R"((?:up to|starts at) (\d+) points)";
const std::string bonus_gone = R"((?:gone|zero) after (\d+) seconds)";
const std::string bonus_drop = "drops by about " + number_words + " point a second";
const std::string right_answer = R"((\d+) points plus)";
const std::string game_length = number_words + " problems";
const std::string whole_seconds = R"(within (one|a) second)";
const std::string default_delay = number_words + R"( seconds \(the default\))";
const std::string no_solution_share = "one problem in " + number_words;
const std::string matching_share = "about " + number_words + " of the plates match";
const std::string averaged_games = "(?:last|first|the) " + number_words + " games";
const std::string averaged_before_ten = "fewer than " + number_words;
const std::string first_promotion = R"([Ff]rom your (\w+) game)";
const std::string combat_answer = R"(has (\d+) seconds to)";
const std::string combat_steal = R"(the (\d+) seconds of the steal time)";
const std::string combat_win = R"(reach (\d+) points)";
} // namespace claim

// Every match of the claim in the topics, with the topic it is in.
struct Found {
    int topic;
    std::string words;
    std::string figure;
};

std::vector<Found> find_claims(const std::string& pattern,
                               std::initializer_list<int> topics = {2, 7, 16, 17, 18, 20, 21})
{
    const std::regex re(pattern);
    std::vector<Found> found;
    for (int topic : topics) {
        const std::string text = text_of(topic);
        for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
            found.push_back({topic, it->str(), (*it)[1]});
    }
    return found;
}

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
    const std::size_t from = start + heading.size();
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

TEST(HelpTopicRules, WrongAnswerCostsAreTheGamesPenalties)
{
    const std::regex per_levels(claim::penalty_on_levels);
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
    const std::regex cost(claim::penalty_of_a_level);
    for (int level = 1; level <= 11; ++level) {
        const std::string section = level_section(level);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(section, m, cost)) << "level " << level;
        EXPECT_EQ(std::stoi(m[1]), wrong_answer_penalty(level)) << "level " << level;
    }
}

TEST(HelpTopicRules, TimeTrialSecondsAreTheScreensAllowances)
{
    const std::regex allowance(claim::time_trial_allowance);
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
    const std::regex start(claim::bonus_start);
    const std::regex gone(claim::bonus_gone);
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

// The explanation of two or more matches names the levels that ask for them
// where it opens, and sends the player there for more examples.
TEST(HelpTopicRules, TwoOrMoreMatchesAreAskedOnTheLevelsThatAskForThem)
{
    std::vector<int> asking;
    for (int level = 1; level <= 11; ++level)
        if (level_wants_two_matches(level) || rearrange_level_wants_two_matches(level))
            asking.push_back(level);
    const std::string text = text_of(2);
    const std::vector<std::string> more_examples = sentences_with(text, "For more examples");
    ASSERT_EQ(more_examples.size(), 1u);
    const std::regex levels(levels_pattern);
    for (const std::string& words : {text.substr(0, text.find("\r\n")), more_examples[0]}) {
        std::vector<int> named;
        for (std::sregex_iterator it(words.begin(), words.end(), levels), end; it != end; ++it)
            for (int level : level_list((*it)[1]))
                named.push_back(level);
        std::ranges::sort(named);
        EXPECT_EQ(named, asking) << words;
    }
}

// Regression: the general description once said that choosing a level starts
// a new game at once; the screen that opens waits for its start button.
TEST(HelpTopicRules, AChoiceInTheMenusLeavesTheGameToTheStartButton)
{
    const std::regex choosing(R"(\b[Cc]hoos(?:e|ing)\b)");
    const std::regex a_game_starts(R"(\b(?:starts?|begins?)\b)");
    int telling = 0;
    for (const HelpTopic& topic : help_topics()) {
        for (const std::string& sentence : split(std::string(topic.text), std::regex(R"(\.(?: |\r\n|$))"))) {
            if (!std::regex_search(sentence, choosing) || !std::regex_search(sentence, a_game_starts))
                continue;
            ++telling;
            EXPECT_THAT(sentence, ::testing::HasSubstr("the start button")) << "topic " << topic.number;
        }
    }
    EXPECT_GE(telling, 3) << "the levels and the Level and Options menus of the general description";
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

TEST(HelpTopicRules, TimeBonusDropsAboutAPointASecond)
{
    const std::vector<Found> claims = find_claims(claim::bonus_drop);
    ASSERT_FALSE(claims.empty());
    for (const Found& c : claims) {
        const int per_second = number_value(c.figure);
        // "About": each second takes that much or one less, never more.
        for (int t = 0; t < 30; ++t) {
            const int drop = time_bonus_points(t) - time_bonus_points(t + 1);
            EXPECT_TRUE(drop == per_second || drop == per_second - 1) << c.words << " at " << t << " s";
        }
    }
}

TEST(HelpTopicRules, RightAnswerPointsAndGameLengthAreTheGames)
{
    const std::vector<Found> points = find_claims(claim::right_answer);
    EXPECT_GE(points.size(), 12u) << "every level section and the scoring topic give them";
    for (const Found& c : points)
        EXPECT_EQ(number_value(c.figure), right_answer_points) << "topic " << c.topic << ": " << c.words;
    const std::vector<Found> problems = find_claims(claim::game_length);
    ASSERT_FALSE(problems.empty());
    for (const Found& c : problems)
        EXPECT_EQ(number_value(c.figure), ten_problem_game_length) << "topic " << c.topic << ": " << c.words;
}

TEST(HelpTopicRules, TimeTrialChargesWholeSecondsOnly)
{
    const std::vector<Found> claims = find_claims(claim::whole_seconds);
    ASSERT_FALSE(claims.empty());
    for (const Found& c : claims) {
        EXPECT_EQ(whole_seconds(0.999), 0) << c.words;
        EXPECT_EQ(whole_seconds(1.0), 1) << c.words;
    }
}

TEST(HelpTopicRules, DefaultHintDelayIsTheStartUpsAndComesWhenTheBonusIsGone)
{
    ProgramState state;
    state.set_defaults();
    const std::vector<Found> claims = find_claims(claim::default_delay);
    EXPECT_GE(claims.size(), 2u) << "the general description and the scoring topic name it";
    for (const Found& c : claims)
        EXPECT_EQ(number_value(c.figure), state.hint_delay_seconds) << "topic " << c.topic << ": " << c.words;
    // A hint comes once a problem has run longer than the delay.
    EXPECT_EQ(time_bonus_points(state.hint_delay_seconds + 0.01), 0);
}

// The share of a level's problems that have no solution, as its generator
// draws them over many problems.
double no_solution_share(int level)
{
    constexpr int problems = 4000;
    SeededRandom random(static_cast<std::uint64_t>(level));
    int without = 0;
    for (int i = 0; i < problems; ++i)
        without += level <= 7 ? make_four_plate_problem(random, level).no_solution_problem
                              : draw_rearrange_no_solution(random, level);
    return static_cast<double>(without) / problems;
}

TEST(HelpTopicRules, ProblemsWithoutSolutionComeAsOftenAsTheLevelSectionsSay)
{
    const std::regex share(claim::no_solution_share);
    for (int level = 2; level <= 11; ++level) {
        const std::string section = level_section(level);
        std::smatch m;
        const double said = std::regex_search(section, m, share) ? 1.0 / number_value(m[1]) : 0.0;
        // 4000 draws put the share well within 0.02 of the truth.
        EXPECT_NEAR(no_solution_share(level), said, 0.02) << "level " << level;
    }
}

TEST(HelpTopicRules, HalfTheLevelOnePlatesMatch)
{
    const std::vector<Found> claims = find_claims(claim::matching_share, {16});
    ASSERT_EQ(claims.size(), 1u);
    ASSERT_EQ(claims[0].figure, "half");
    constexpr int problems = 4000;
    SeededRandom random(1);
    int matching = 0;
    for (int i = 0; i < problems; ++i)
        matching += make_one_plate_problem(random).plate_has_match;
    EXPECT_NEAR(static_cast<double>(matching) / problems, 0.5, 0.02);
}

// The first game at which a player can be promoted: one who scores 790 at a
// level and way to play until a game reaches the top rank.
int earliest_promotion()
{
    const RankTable& table = RankTable::ten_problem();
    for (int games = 1; games <= 3 * ScoreSummary::averaged_games; ++games) {
        ScoreSummary summary;
        for (int g = 1; g < games; ++g)
            summary.add(790);
        summary.add(1270);
        if (promotion_test(table, summary.previous_average(), summary.last_ten_average()).earned)
            return games;
    }
    return 0;
}

// Regression: the scoring topic once promised a promotion when the average of
// the first games climbed, which the game never gives before the eleventh.
TEST(HelpTopicRules, PromotionComesFromTheGameTheScoringTopicNames)
{
    const std::vector<Found> first = find_claims(claim::first_promotion, {17});
    ASSERT_EQ(first.size(), 1u) << "the scoring topic says from which game on a player is promoted";
    EXPECT_EQ(number_value(first[0].figure), earliest_promotion()) << first[0].words;

    const std::vector<Found> averaged = find_claims(claim::averaged_games, {16, 17});
    EXPECT_GE(averaged.size(), 3u);
    for (const Found& c : averaged)
        EXPECT_EQ(number_value(c.figure), ScoreSummary::averaged_games) << "topic " << c.topic << ": " << c.words;
    const std::vector<Found> fewer = find_claims(claim::averaged_before_ten, {17});
    ASSERT_EQ(fewer.size(), 1u);
    EXPECT_EQ(number_value(fewer[0].figure), ScoreSummary::averaged_games);
    // "Of all of them while you have played fewer than ten".
    ScoreSummary three;
    for (std::int16_t score : {600, 900, 1200})
        three.add(score);
    EXPECT_EQ(three.games_averaged(), 3);
    EXPECT_EQ(three.last_ten_average(), 900.0);
}

// Regression: the tips once said that from the first hint on the status bar
// holds the time bonus at zero, and players took the bonus for lost; a right
// answer still earns the bonus its time gives.
TEST(HelpTopicRules, ABonusShownAsZeroUnderAHintIsNeverSaidToBeLost)
{
    const std::regex shown_as_zero(R"(bonus (?:at|of|to) (?:0|zero)\b)");
    std::set<int> telling;
    for (const HelpTopic& topic : help_topics()) {
        for (const std::string& sentence : split(std::string(topic.text), std::regex(R"(\.(?: |\r\n|$))"))) {
            if (!std::regex_search(sentence, shown_as_zero))
                continue;
            telling.insert(topic.number);
            EXPECT_THAT(sentence, ::testing::HasSubstr("still earns the bonus")) << "topic " << topic.number;
        }
    }
    EXPECT_EQ(telling, (std::set<int>{16, 17, 20}));
}

TEST(HelpTopicRules, CombatClocksAndWinningScoreAreTheGames)
{
    const std::vector<Found> answer = find_claims(claim::combat_answer, {21});
    ASSERT_EQ(answer.size(), 2u) << "after a buzz-in and after a steal";
    for (const Found& c : answer)
        EXPECT_EQ(number_value(c.figure), combat_answer_seconds) << c.words;
    const std::vector<Found> steal = find_claims(claim::combat_steal, {21});
    ASSERT_EQ(steal.size(), 1u);
    EXPECT_EQ(number_value(steal[0].figure), combat_steal_seconds);
    const std::vector<Found> win = find_claims(claim::combat_win);
    ASSERT_EQ(win.size(), 2u) << "the general description and the Combat instructions";
    for (const Found& c : win)
        EXPECT_EQ(number_value(c.figure), combat_winning_score) << "topic " << c.topic;
}

// Every count of points, seconds, problems or games in the texts is a claim
// that a test above checks against the rules, or one of the few facts that
// only a screen holds, which the screens' own tests pin.
TEST(HelpTopicRules, EveryFigureInTheTextsIsChecked)
{
    const std::regex figure("\\b" + number_words + R"( (?:points?|seconds?|problems?|games?)\b)");
    const std::string checked[] = {
        claim::penalty_on_levels, claim::penalty_of_a_level, claim::time_trial_allowance, claim::bonus_start,
        claim::bonus_gone,        claim::bonus_drop,         claim::right_answer,         claim::game_length,
        claim::whole_seconds,     claim::default_delay,      claim::no_solution_share,    claim::averaged_games,
        claim::combat_answer,     claim::combat_steal,       claim::combat_win,
    };
    const char* const screen_facts[] = {
        "below 30 seconds is raised to 30", // the score summary after a Time Trial Game
        "5 to 60 seconds in steps of 5",    // the Hint Delay menu
        "after about two seconds",          // the reveal after a wrong answer
        "worth 1 point",                    // Combat's score
        "takes 1 point away",
    };
    for (const HelpTopic& topic : help_topics()) {
        std::string rest(topic.text);
        // A figure inside a claim is blanked out with it.
        const auto blank_out = [&rest](const std::regex& words) {
            std::string blanked;
            std::size_t from = 0;
            for (std::sregex_iterator it(rest.begin(), rest.end(), words), end; it != end; ++it) {
                const auto at = static_cast<std::size_t>(it->position());
                blanked += rest.substr(from, at - from) + std::string(static_cast<std::size_t>(it->length()), '#');
                from = at + static_cast<std::size_t>(it->length());
            }
            rest = blanked + rest.substr(from);
        };
        for (const std::string& words : checked)
            blank_out(std::regex(words));
        for (const char* fact : screen_facts)
            blank_out(std::regex(fact));
        for (std::sregex_iterator it(rest.begin(), rest.end(), figure), end; it != end; ++it)
            ADD_FAILURE() << "topic " << topic.number << ": \"" << it->str() << "\" is checked by no test";
    }
}

} // namespace
