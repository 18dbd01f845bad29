#pragma once

#include <QMainWindow>

#include <array>
#include <cstdint>

#include "scores/shadowed_label.h"

class QLabel;
class QPushButton;
class QTimer;
class QWidget;
class RankTable;
class ScoreSummary;
class ScreenMenuBar;
class ScreenHost;
enum class NextScreen;

// The score summary that follows every finished Ten Problem or Time Trial
// game. Its constructor is its load: it shows the window, reads the player's
// games at this level and way to play from the history file, fills in this
// game's score, the best, the ten highest and the last-ten average, ranks the
// game and the average on their ladders, and may congratulate the player on a
// promotion for ten seconds. Timer1 then animates both ladders for as long as
// the window is open.
class show_scores_form : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int ladder_interval_ms = 500;
    static constexpr double promotion_seconds = 10.0;

    explicit show_scores_form(ScreenHost& host, QWidget* parent = nullptr);
    ~show_scores_form() override;

    // One step of both ladders (Timer1's tick).
    void timer1_tick();
    // Ends the promotion panel once its ten seconds on the platform clock are
    // over; otherwise waits on for the rest. Timer-driven, public for tests.
    void check_promotion_wait();

    bool leaving_screen() const { return leaving_screen_; }
    bool promotion_waiting() const { return promotion_waiting_; }
    std::int16_t this_game_rank() const { return this_game_rank_; }
    std::int16_t average_rank() const { return average_rank_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_window();
    void build_score_panel(QWidget* client);
    void build_rank_panels(QWidget* client);
    QWidget* build_rank_panel(QWidget* client, int column, QPoint place);
    void build_bottom_line(QWidget* client);
    void build_promotion_panel(QWidget* client);
    void build_menu_bar();

    void load();
    void apply_time_trial_hint_delay();
    void set_rank_captions(const RankTable& table);
    void show_summary(const ScoreSummary& summary);
    void show_score(ShadowedLabel& label, std::int64_t value);
    void rank_and_promote(const RankTable& table, const ScoreSummary& summary);
    void show_promotion(const RankTable& table, int old_rank, int new_rank);
    void finish_load();
    void show_ladder(int first_row, std::int64_t tick, int rank);
    void stop_everything();

    void hand_over(NextScreen next);
    void play_again_click();
    void exit_menu_click();

    ScreenHost& host_;

    bool leaving_screen_ = false;
    ScreenMenuBar* menu_bar_ = nullptr;
    std::int16_t this_game_rank_ = 0;
    std::int16_t average_rank_ = 0;
    // 64-bit: the summary may stay open for years and keep blinking.
    std::int64_t ladder_ticks_this_game_ = 0;
    std::int64_t ladder_ticks_average_ = 0;

    bool promotion_waiting_ = false;
    double promotion_started_ = 0.0;

    QTimer* ladder_timer_ = nullptr;
    QTimer* promotion_timer_ = nullptr;

    QWidget* this_game_container_ = nullptr;
    QWidget* your_highest_score_container_ = nullptr;
    QWidget* your_last_10_game_container_ = nullptr;
    QWidget* middle_panel_ = nullptr;
    QWidget* last_panel_ = nullptr;
    QWidget* promotion_container_ = nullptr;
    QLabel* high_scores_label_ = nullptr;
    QPushButton* play_again_command_ = nullptr;

    ShadowedLabel player_score_;
    ShadowedLabel player_highest_score_;
    ShadowedLabel player_average_score_;
    ShadowedLabel your_last_10_game_;
    ShadowedLabel rank_for_10_;
    ShadowedLabel level_label_;
    ShadowedLabel level_number_label_;
    std::array<ShadowedLabel, 16> rank_rows_;

    QLabel* congratulations_label_ = nullptr;
    QLabel* old_rank_label_ = nullptr;
    QLabel* new_rank_label_ = nullptr;
};
