/*
 * Builds the score summary window and then runs its load, in that order, because the load fills,
 * moves and starts widgets and timers that the build creates. The build creates the score panel,
 * two rank panels, the bottom line, a hidden promotion panel, the menu bar and two timers. The
 * load reads the history, fills the captions and scores, ranks this game and the average, and
 * either shows the promotion panel or finishes at once. The ladder tick counters, the two ranks
 * and the promotion wait fields are the state shared between the load, the timer slots and
 * closeEvent.
 */
#include "scores/show_scores_form.h"
#include "assets/pictures.h"
#include "scores/matching_games.h"
#include "scores/promotion.h"
#include "scores/rank_ladder.h"
#include "scores/rank_table.h"
#include "scores/score_summary.h"
#include "scores/summary_captions.h"
#include "scores/wrapping_push_button.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"
#include "shell/game_history.h"
#include "shell/number_forms.h"
#include "shell/platform.h"
#include "shell/program_state.h"
#include "shell/screen_geometry.h"
#include "shell/screen_host.h"
#include "shell/screen_menu_bar.h"
#include "shell/sound_cues.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace {


// Design places, in twips as the screen was laid out.
constexpr int client_width = 9480;
constexpr int client_height = 6495;
// All three panels share this top and the column width and height; with column_width 2670 the
// middle panel starts 420 twips after the first ends (315 + 2670 + 420 = 3405), and the last 405
// after the middle (3405 + 2670 + 405 = 6480).
constexpr int column_top = 150;
constexpr int column_width = 2670;
constexpr int column_height = 5190;
constexpr int first_panel_left = 315;
constexpr int middle_panel_left = 3405;
constexpr int last_panel_left = 6480;
// Form coordinates: the score boxes start 60 twips right of the first panel's left edge (375 −
// 315); build_score_panel translates them into the panel.
constexpr int score_box_left = 375;
constexpr int score_box_width = 2370;

// Where the rank rows stand in their panel, in pixels; NOVICE at the top.
constexpr std::array<QPoint, 8> rank_row_places = {
    QPoint(23, 121), QPoint(11, 148), QPoint(11, 175), QPoint(4, 202),
    QPoint(4, 229),  QPoint(4, 256),  QPoint(4, 283),  QPoint(4, 310),
};

// The score labels' design place in their boxes, in pixels.
constexpr int score_label_top = 40;
// Used only for the average score, whose box is 1305 twips tall against 1080 for the other two.
constexpr int average_label_top = 60;

QString qs(const std::string& text) { return QString::fromStdString(text); }
// A string_view need not end in a null, so the text is converted by pointer and length rather than
// as a C string.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QPoint twips_point(int left, int top) { return {twips(left), twips(top)}; }

// A borderless picture box: its colour, with its picture (when drawn) over it.
QLabel* picture_box(QWidget* parent, const QString& name, const QColor& colour,
                    const QRect& place, const QString& picture_name = {})
{
    // The name, place and colour are applied after either branch, so a plain box and a picture box
    // end up set the same way.
    QLabel* box = picture_name.isEmpty() ? new QLabel(parent)
                                         : add_picture(parent, name, picture_name, place);
    box->setObjectName(name);
    box->setGeometry(place);
    paint_background(box, colour);
    return box;
}

QFont arial(qreal points, bool bold, bool italic = false)
{
    return form_font(QStringLiteral("Arial"), points, bold, italic);
}

// The parameters are taken in a different order from Look's fields; the braces fill Look in field
// order: font, colour, alignment, fixed size.
ShadowedLabel::Look look(const QFont& font, const QColor& colour, QSize fixed = {},
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    return {font, colour, alignment, fixed};
}

// Auto-sized captions that stand centred over their panel.
void centre_in(ShadowedLabel& label, int panel_width, int top)
{
    // Does not resize the label, so it relies on the label having sized itself to its text;
    // integer division, e.g. a panel 178 px wide and a label 100 px wide gives a left of 39.
    label.move({(panel_width - label.label()->width()) / 2, top});
}

void centre_in(QLabel* label, int panel_width, int top)
{
    // Resizing first matters for the promotion labels, which are created with zero size and whose
    // text changes before they are centred.
    label->adjustSize();
    label->move((panel_width - label->width()) / 2, top);
}

QFrame* white_line(QWidget* parent, const QString& name, const QRect& place)
{
    // A plain frame with a white background, used as the thin vertical rule beside the captions in
    // each score box.
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setGeometry(place);
    paint_background(line, Qt::white);
    return line;
}

} // namespace

show_scores_form::show_scores_form(ScreenHost& host, QWidget* parent)
    : QMainWindow(parent), host_(host)
{
    setObjectName(QStringLiteral("show_scores_form"));
    build_window();
    load();
}

show_scores_form::~show_scores_form() = default;

// ---------------------------------------------------------------- the window

void show_scores_form::build_window()
{
    // A fixed single border: a close box, no maximise or minimise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(app_icon());

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client_area"));
    // Fixing the client size, together with the fixed size constraint below, fixes the whole
    // window, since the window follows its central widget plus the menu bar.
    client->setFixedSize(twips_size(client_width, client_height));
    paint_background(client, colours::dark_blue);
    setCentralWidget(client);

    build_score_panel(client);
    build_rank_panels(client);
    build_bottom_line(client);
    // The promotion panel is built after the other panels, so as a later sibling it is drawn over
    // them; load raises it as well.
    build_promotion_panel(client);
    build_menu_bar();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Repeats every 500 ms but is not started here; rank_and_promote starts it once the ranks are
    // known.
    ladder_timer_ = new QTimer(this);
    ladder_timer_->setObjectName(QStringLiteral("Timer1"));
    ladder_timer_->setInterval(ladder_interval_ms);
    connect(ladder_timer_, &QTimer::timeout, this, &show_scores_form::timer1_tick);

    // Single shot: show_promotion arms it, and check_promotion_wait re-arms it for whatever part
    // of the ten seconds is still left.
    promotion_timer_ = new QTimer(this);
    promotion_timer_->setObjectName(QStringLiteral("promotion_timer"));
    promotion_timer_->setSingleShot(true);
    connect(promotion_timer_, &QTimer::timeout, this, &show_scores_form::check_promotion_wait);
}

void show_scores_form::build_score_panel(QWidget* client)
{
    const QRect panel_place = twips_rect(first_panel_left, column_top, column_width, column_height);
    QLabel* panel = picture_box(client, QStringLiteral("first_panel_container"), colours::yellow,
                                panel_place, QStringLiteral("score_panel_left"));

    // The header is 8 px narrower than the panel and placed 4 px in, so it has a 4 px margin on
    // each side and is centred across the rest.
    ShadowedLabel header(panel, QStringLiteral("score_summary_header"),
                         QStringLiteral("score_summary_black"), QStringLiteral("SCORE SUMMARY"),
                         look(arial(20.25, true), colours::red, QSize(panel_place.width() - 8, 80),
                              Qt::AlignCenter),
                         {4, 18});

    // The boxes were placed on the form; inside the panel they keep that place.
    const QPoint offset(-twips(first_panel_left), -twips(column_top));
    // Each box is given in form twips and shifted by minus the panel's origin, so e.g. a box at
    // form left 375 lands 60 twips inside the panel.
    const auto box = [&](const QString& name, int top, int height) {
        return picture_box(panel, name, colours::yellow,
                           twips_rect(score_box_left, top, score_box_width, height)
                               .translated(offset));
    };
    // One size for captions and scores: four digits after a sign blank just
    // fit between the scores' design left and the box edge.
    const QFont box_font = arial(11.25, true);
    // Only the captions whose text changes later keep the returned ShadowedLabel; the fixed
    // captions discard it.
    const auto caption = [&](QWidget* parent, const QString& name, const QString& twin,
                             const QString& text, QPoint place, QSize fixed = {}) {
        return ShadowedLabel(parent, name, twin, text, look(box_font, colours::magenta, fixed),
                             place);
    };
    // The rule stands at x = 106 px in each box; the YOUR HIGHEST caption is fixed to 96 px wide
    // so its wrapped lines stay left of the rule.
    const int line_left = 106;

    this_game_container_ = box(QStringLiteral("this_game_container"), 1875, 1080);
    caption(this_game_container_, QStringLiteral("this_label"), QStringLiteral("this_black_label"),
            QStringLiteral("THIS"), {8, 12});
    caption(this_game_container_, QStringLiteral("game_label"), QStringLiteral("game_label_black"),
            QStringLiteral("GAME"), {8, 36});
    white_line(this_game_container_, QStringLiteral("Line1"), {line_left, 8, 2, 56});
    // The text is a placeholder: show_summary replaces it with this game's score and moves the
    // label to the left that suits the number.
    player_score_ = ShadowedLabel(this_game_container_, QStringLiteral("player_score"),
                                  QStringLiteral("player_score_black"), QStringLiteral("1240"),
                                  look(box_font, colours::red),
                                  {score_label_design_left, score_label_top});

    your_highest_score_container_ = box(QStringLiteral("your_highest_score_container"), 2895, 1080);
    caption(your_highest_score_container_, QStringLiteral("your_highest_label"),
            QStringLiteral("your_highest_black"), QStringLiteral("YOUR HIGHEST"), {8, 4},
            QSize(line_left - 10, 42));
    caption(your_highest_score_container_, QStringLiteral("score_label"),
            QStringLiteral("score_black"), QStringLiteral("SCORE"), {8, 46});
    white_line(your_highest_score_container_, QStringLiteral("Line2"), {line_left, 8, 2, 56});
    player_highest_score_ = ShadowedLabel(
        your_highest_score_container_, QStringLiteral("player_highest_score"),
        QStringLiteral("player_highest_score_black"), QString(), look(box_font, colours::red),
        {score_label_design_left, score_label_top});

    // This box is taller than the others and its caption has a fixed 1215 × 840 twip size, so
    // "YOUR LAST n GAME" wraps into lines above AVERAGE.
    your_last_10_game_container_ = box(QStringLiteral("your_last_10_game_container"), 3900, 1305);
    your_last_10_game_ = caption(your_last_10_game_container_,
                                 QStringLiteral("your_last_10_game_label"),
                                 QStringLiteral("your_last_10_game_black"),
                                 QStringLiteral("YOUR LAST 10 GAME"), {8, 4},
                                 twips_size(1215, 840));
    caption(your_last_10_game_container_, QStringLiteral("average_label"),
            QStringLiteral("average_black"), QStringLiteral("AVERAGE"), {8, 62});
    player_average_score_ = ShadowedLabel(
        your_last_10_game_container_, QStringLiteral("player_average_score"),
        QStringLiteral("player_average_score_black"), QString(), look(box_font, colours::red),
        {score_label_design_left, average_label_top});
}

void show_scores_form::build_rank_panels(QWidget* client)
{
    // Column 0 becomes the this-game ladder (rank_rows_ 0 up to rank_count − 1), column 1 the
    // last-games average ladder (the rows after).
    middle_panel_ = build_rank_panel(client, 0, twips_point(middle_panel_left, column_top));
    last_panel_ = build_rank_panel(client, 1, twips_point(last_panel_left, column_top));
}

QWidget* show_scores_form::build_rank_panel(QWidget* client, int column, QPoint place)
{
    const QString name = column == 0 ? QStringLiteral("middle_panel") : QStringLiteral("last_panel");
    QLabel* panel = picture_box(client, name, colours::yellow,
                                QRect(place, twips_size(column_width, column_height)),
                                QStringLiteral("score_panel_rank"));
    const int width = panel->width();

    // Auto-sized with no place given, then centred once its width is known.
    ShadowedLabel rank(panel, QStringLiteral("rank_label(%1)").arg(column),
                       QStringLiteral("rank_background_label(%1)").arg(column),
                       QStringLiteral("RANK"), look(arial(20.25, true), colours::red), {});
    centre_in(rank, width, 8);

    // Column 0 carries the level captions, whose text is set in show_summary, where they are
    // centred again; column 1 carries one fixed-size wrapping caption, centred by computing its
    // left from its fixed width.
    if (column == 0) {
        ShadowedLabel permanence(panel, QStringLiteral("rank_permanance"),
                                 QStringLiteral("rank_permanance_black"),
                                 QStringLiteral("This Game"),
                                 look(arial(14.25, false, true), colours::red), {});
        centre_in(permanence, width, 50);
        level_label_ = ShadowedLabel(panel, QStringLiteral("level_label"),
                                     QStringLiteral("level_label_black"),
                                     QStringLiteral("Ten Problems Game"),
                                     look(arial(12, true, true), colours::red), {});
        level_number_label_ = ShadowedLabel(panel, QStringLiteral("level_number_label"),
                                            QStringLiteral("level_number_black"),
                                            QStringLiteral("Level 3"),
                                            look(arial(12, true, true), colours::red), {});
    } else {
        const QSize size = twips_size(1800, 720);
        rank_for_10_ = ShadowedLabel(panel, QStringLiteral("rank_for_10_label"),
                                     QStringLiteral("rank_for_10_black"),
                                     QStringLiteral("For Your Last 6 Games"),
                                     look(arial(14.25, false, true), colours::red, size,
                                          Qt::AlignHCenter | Qt::AlignTop),
                                     {(width - size.width()) / 2, 50});
    }

    // The Ten Problem captions are only first texts; load replaces them with the table for the
    // kind of game that was played.
    const RankTable& table = RankTable::ten_problem();
    for (int row = 0; row < RankTable::rank_count; ++row) {
        // Both columns use the same row places; e.g. column 1, row 2 gives index rank_count + 2
        // and place rank_row_places[2]. rank_count must not exceed the eight places, and twice it
        // must not exceed the sixteen rows.
        const int i = column * RankTable::rank_count + row;
        rank_rows_[i] = ShadowedLabel(panel, QStringLiteral("rank_name_label(%1)").arg(i),
                                      QStringLiteral("rank_name_background(%1)").arg(i),
                                      qs(table.caption(row)),
                                      look(arial(11.25, true), colours::magenta),
                                      rank_row_places[row]);
    }
    return panel;
}

void show_scores_form::build_bottom_line(QWidget* client)
{
    auto* play_again = new WrappingPushButton(QStringLiteral("Play the same game again."), client);
    play_again->setObjectName(QStringLiteral("PLAY_AGAIN_COMMAND"));
    play_again->setGeometry(twips_rect(2220, 5460, 2085, 645));
    play_again->setFont(arial(12, true));
    connect(play_again, &QPushButton::clicked, this, &show_scores_form::play_again_click);
    // Kept so load can give it the hand cursor and finish_load the keyboard focus.
    play_again_command_ = play_again;

    add_label(client, QStringLiteral("Label1"),
              QStringLiteral("To play again at a different level, use the menu at the top."),
              arial(12, true), colours::red, twips_rect(5175, 5505, 3600, 795));

    // Starts 90 twips left of the client area and is 9690 wide, so it overhangs both sides; the
    // high scores label is created after it and so is drawn over it.
    add_picture(client, QStringLiteral("status_bar_image"), QStringLiteral("status_bar"),
                twips_rect(-90, 6165, 9690, 405));

    // One line of fixed size: ten four-digit scores just fit; it never wraps.
    high_scores_label_ = add_label(client, QStringLiteral("high_scores_label"),
                                   QStringLiteral("Your Highest Scores:"),
                                   form_font(QStringLiteral("Times New Roman"), 12, true),
                                   Qt::black, twips_rect(75, 6195, 9420, 285),
                                   Qt::AlignLeft | Qt::AlignVCenter);
    high_scores_label_->setWordWrap(false);

    // A hand icon in the top right corner of the client area.
    add_hand_icon_image(client, twips_rect(8985, 15, 480, 480));
}

void show_scores_form::build_promotion_panel(QWidget* client)
{
    // The real place of the panel is set in load, where it is stretched over the whole client
    // area.
    promotion_container_ = new QWidget(client);
    promotion_container_->setObjectName(QStringLiteral("Promotion_screen_container"));
    promotion_container_->resize(twips_size(9480, 6255));
    paint_background(promotion_container_, colours::dark_blue);

    const QFont font = form_font(QStringLiteral("Times New Roman"), 18, true);
    // Each label is created with zero width and height at its design top; centre_in later sizes it
    // to its text and centres it, keeping that top.
    const auto text = [&](const QString& name, const QString& caption, int top) {
        return add_label(promotion_container_, name, caption, font, colours::yellow,
                         twips_rect(0, top, 0, 0), Qt::AlignCenter);
    };
    // "player_name" is placeholder text; show_promotion puts in the player's first name before the
    // panel is shown.
    congratulations_label_ = text(QStringLiteral("congratulations_label"),
                                  QStringLiteral("Congratulations, player_name!!!"), 765);
    text(QStringLiteral("promotion_label"), QStringLiteral("You've been promoted..."), 1470);
    old_rank_label_ = text(QStringLiteral("old_rank_label"), QStringLiteral("Your old rank was"), 2580);
    new_rank_label_ = text(QStringLiteral("new_rank_label"), QStringLiteral("Your new rank is"), 3240);
    text(QStringLiteral("good_work_label"), QStringLiteral("Keep up the good work!!!"), 4305);

    const QSize icon_size = twips_size(480, 480);
    // The two happy faces stand at the top of 4275 twips, level with the good-work line at 4305,
    // one near each side.
    const auto icon = [&](const QString& name, int left) {
        add_picture(promotion_container_, name, QStringLiteral("happy_face"),
                    QRect(twips_point(left, 4275), icon_size));
    };
    icon(QStringLiteral("Image4"), 1950);
    icon(QStringLiteral("Image5"), 7140);
    // Stays hidden unless show_promotion shows it; finish_load hides it again.
    promotion_container_->hide();
}

void show_scores_form::build_menu_bar()
{
    // The menu bar calls back into this form: choosing another screen goes through hand_over, and
    // its exit item goes through exit_menu_click.
    menu_bar_ = new ScreenMenuBar(this, MenuScreen::score_summary, host_,
                                  {[this](NextScreen next) { hand_over(next); },
                                   [this] { exit_menu_click(); }});
}

// ------------------------------------------------------------------ the load

void show_scores_form::load()
{
    ProgramState& state = host_.state();
    Platform& platform = host_.platform();

    // The hint delay is changed in the shared program state, so the change is carried over to the
    // next game rather than to this screen.
    apply_time_trial_hint_delay();
    menu_bar_->mark_menus();
    leaving_screen_ = false;

    // The panel hides the whole summary while it shows. Its design place is a
    // little above and left of the client area; it is stretched to reach the
    // bottom edge too.
    QWidget* client = centralWidget();
    // For a client of w × h px the panel spans from (−1, −18) with size (w + 2) × (h + 19): 1 px
    // over the left, right and bottom edges and 18 px over the top.
    promotion_container_->setGeometry(-1, -18, client->width() + 2, client->height() + 18 + 1);
    for (QLabel* label : promotion_container_->findChildren<QLabel*>()) {
        // Only text labels are centred, so the happy face pictures keep their places; each keeps
        // its own y, so only its left changes.
        if (label->pixmap().isNull() && !label->text().isEmpty())
            centre_in(label, client->width(), label->y());
    }
    promotion_container_->raise();

    play_again_command_->setCursor(hand_pointer());
    setWindowTitle(qs(score_summary_title(state.current_level)));
    // The window takes its final size before it is centred.
    layout()->activate();
    centre_screen(this, Placement::lifted);
    show();

    // Both ladders start again from tick zero; the first timer tick shows tick 1.
    ladder_ticks_this_game_ = 0;
    ladder_ticks_average_ = 0;
    host_.play_when_sound_on(SoundCue::score_summary);

    // The table is chosen by the kind of game played, and its captions replace the Ten Problem
    // ones set at build time.
    const RankTable& table = RankTable::for_game(state.time_trial_game);
    set_rank_captions(table);

    // An empty file name in the state means the default history file.
    const std::string history_path =
        state.history_file_name.empty() ? std::string(game_history_file) : state.history_file_name;
    SummaryReading reading = read_score_summary(
        history_path, MatchingGames{state.player_name, state.current_level, state.time_trial_game});
    // A reading problem is reported, but the summary that was read, possibly empty, is still used
    // below.
    report_history_problem(platform, reading.result);
    // The game just ended is the last matching record. Should the file have
    // been changed behind the game's back so that none is found, the summary
    // stands on this game alone rather than on nothing.
    if (reading.summary.empty())
        reading.summary.add(state.last_game_score);

    show_summary(reading.summary);
    // Ranking comes after show_summary, so the scores and captions are already filled in before a
    // promotion panel can cover them.
    rank_and_promote(table, reading.summary);
}

void show_scores_form::apply_time_trial_hint_delay()
{
    // A Time Trial leaves no time to wait for hints shorter than 30 seconds;
    // the next game keeps at least that.
    ProgramState& state = host_.state();
    // Only Time Trial games are affected: a delay of 20 s becomes 30 s, while 45 s or any delay in
    // a Ten Problem game stays as it is.
    if (state.game_kind == GameKind::time_trial && state.hint_delay_seconds < 30)
        state.hint_delay_seconds = 30;
}

void show_scores_form::set_rank_captions(const RankTable& table)
{
    for (int i = 0; i < int(rank_rows_.size()); ++i) {
        // The remainder maps both columns onto the same captions and places; e.g. row rank_count +
        // 3 gets caption 3 and place 3. Moving puts back any place a row may have had.
        rank_rows_[i].set_text(qs(table.caption(i % RankTable::rank_count)));
        rank_rows_[i].move(rank_row_places[i % RankTable::rank_count]);
    }
}

void show_scores_form::show_summary(const ScoreSummary& summary)
{
    const ProgramState& state = host_.state();

    // The best scores come from the summary, highest first.
    high_scores_label_->setText(qs(high_scores_caption(summary.highest_scores())));

    level_label_.set_text(qs(way_to_play_caption(state.time_trial_game)));
    level_number_label_.set_text(qs(level_number_caption(state.current_level)));
    // The texts just changed width, so both are centred again, at tops of 80 and 98 px.
    centre_in(level_label_, middle_panel_->width(), 80);
    centre_in(level_number_label_, middle_panel_->width(), 98);

    show_score(player_score_, state.last_game_score);
    show_score(player_highest_score_, summary.best_score());

    // The number of games actually averaged (up to ten) goes into both captions, e.g. 6 gives
    // "YOUR LAST  6 GAME".
    const int m = summary.games_averaged();
    your_last_10_game_.set_text(qs(last_games_caption(m)));
    rank_for_10_.set_text(qs(rank_for_last_games_caption(m)));

    // With only one game there is no earlier average to show, so the average ladder panel and the
    // average box are hidden.
    if (summary.game_count() == 1) {
        last_panel_->hide();
        your_last_10_game_container_->hide();
    } else {
        your_last_10_game_.set_visible(true);
        player_average_score_.set_visible(true);
        // The floored average decides both the text and the left edge: 799.9 shows 799 at the
        // short left of 127 px; 1000.4 shows 1000 at 119 px.
        const std::int64_t shown = shown_average(summary.last_ten_average());
        player_average_score_.set_text(qs(sign_padded_number(shown)));
        player_average_score_.move({score_label_left(shown), average_label_top});
    }
}

void show_scores_form::show_score(ShadowedLabel& label, std::int64_t value)
{
    label.set_text(qs(sign_padded_number(value)));
    // Only the left edge changes; the label keeps its top. E.g. 1240 goes to 119 px, while 999
    // goes to 127 px, 8 px further right.
    label.move({score_label_left(value), label.label()->y()});
}

void show_scores_form::rank_and_promote(const RankTable& table, const ScoreSummary& summary)
{
    const ProgramState& state = host_.state();
    const double average = summary.last_ten_average();
    // This game is ranked on its own score, and the average on the last-ten average, against the
    // same table.
    this_game_rank_ = std::int16_t(table.rank_of(state.last_game_score));
    average_rank_ = std::int16_t(table.rank_of(average));

    // The ladders start as soon as the ranks are known, so they move on
    // behind a promotion panel too.
    ladder_timer_->start();

    // The previous average against the new one decides the promotion; either way the load ends in
    // finish_load, at once or after the wait.
    const Promotion promotion = promotion_test(table, summary.previous_average(), average);
    if (promotion.earned)
        show_promotion(table, promotion.old_rank, promotion.new_rank);
    else
        finish_load();
}

void show_scores_form::show_promotion(const RankTable& table, int old_rank, int new_rank)
{
    const ProgramState& state = host_.state();
    const int width = centralWidget()->width();
    congratulations_label_->setText(qs(congratulations_text(state.player_first_name)));
    old_rank_label_->setText(qs(old_rank_text(table, old_rank)));
    new_rank_label_->setText(qs(new_rank_text(table, new_rank)));
    // The new texts change the widths, so the three labels are centred again at their own tops.
    for (QLabel* label : {congratulations_label_, old_rank_label_, new_rank_label_})
        centre_in(label, width, label->y());

    promotion_container_->show();
    promotion_container_->raise();
    play_promotion_sound(host_.platform().sound);

    // Ten seconds on the monotonic clock, while the window goes on handling
    // its events: the timer only wakes the check, the clock decides.
    promotion_waiting_ = true;
    // The start time is read from the platform clock; check_promotion_wait measures the wait
    // against it, not against the timer.
    promotion_started_ = host_.platform().clock.elapsed_seconds();
    promotion_timer_->start(int(promotion_seconds * 1000));
}

void show_scores_form::check_promotion_wait()
{
    // A timeout that comes after stop_everything, or after the wait has ended, does nothing.
    if (!promotion_waiting_)
        return;
    const double waited = host_.platform().clock.elapsed_seconds() - promotion_started_;
    if (waited >= promotion_seconds) {
        promotion_waiting_ = false;
        promotion_timer_->stop();
        finish_load();
        return;
    }
    // The timer is re-armed for the rest of the wait, rounded up to whole milliseconds: waking
    // after 9.9984 s leaves 1.6 ms, so 2 ms. The clamp keeps it between 1 ms and the full ten
    // seconds.
    const double left_ms = std::ceil((promotion_seconds - waited) * 1000.0);
    promotion_timer_->start(int(std::clamp(left_ms, 1.0, promotion_seconds * 1000.0)));
}

void show_scores_form::finish_load()
{
    promotion_container_->hide();
    // Gives the button keyboard focus once the summary can be seen.
    play_again_command_->setFocus();
}

// ---------------------------------------------------------------- the ladder

void show_scores_form::timer1_tick()
{
    // Both counters advance on every tick; the this-game ladder uses the rows from 0 and the
    // average ladder the rows from rank_count.
    show_ladder(0, ++ladder_ticks_this_game_, this_game_rank_);
    show_ladder(RankTable::rank_count, ++ladder_ticks_average_, average_rank_);
}

void show_scores_form::show_ladder(int first_row, std::int64_t tick, int rank)
{
    // ladder_rows_visible gives one visibility flag per ladder row for this tick and rank;
    // first_row + ladder_rows must not exceed the sixteen rows.
    const auto visible = ladder_rows_visible(tick, rank);
    for (int row = 0; row < ladder_rows; ++row)
        rank_rows_[first_row + row].set_visible(visible[row]);
}

// ------------------------------------------------------------ leaving it

void show_scores_form::hand_over(NextScreen next)
{
    // The host decides what happens next and is given the leaving_screen_ flag along with the
    // choice.
    host_.hand_over(*this, leaving_screen_, next);
}

void show_scores_form::play_again_click()
{
    hand_over(NextScreen::screen_for_level);
}

void show_scores_form::exit_menu_click()
{
    // The summary stays open behind the goodbye screen.
    if (host_.confirm_quit())
        host_.show_goodbye_screen();
}

void show_scores_form::closeEvent(QCloseEvent* event)
{
    // When the host refuses, the window stays open and both timers keep running.
    if (!host_.allow_close(leaving_screen_)) {
        event->ignore();
        return;
    }
    // The timers are stopped before the close is accepted.
    stop_everything();
    event->accept();
}

void show_scores_form::stop_everything()
{
    // A closed summary does nothing more, even if it is not deleted at once:
    // neither the ladders nor the end of a promotion wait touch it again.
    promotion_waiting_ = false;
    promotion_timer_->stop();
    ladder_timer_->stop();
}
