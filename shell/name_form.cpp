/*
 * Sets up the sign-in window and its two ways in. OK, or Enter in the name box, signs in a new
 * player once the name is non-empty and unlike any known name, ignoring case. Enter or a
 * double-click in the sorted list signs in the selected player, with settings scanned from the
 * history file. Both write the shared ProgramState and then hand the window over through the host,
 * which sets leaving_screen_ so closeEvent lets it go.
 */
#include "shell/name_form.h"

#include <QByteArray>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <string>

#include "assets/pictures.h"
#include "shell/form_controls.h"
#include "shell/game_colours.h"
#include "shell/game_history.h"
#include "shell/platform.h"
#include "shell/player_names.h"
#include "shell/program_state.h"
#include "shell/screen_geometry.h"
#include "shell/screen_host.h"
#include "shell/sound_cues.h"

namespace {

constexpr int name_bytes_role = Qt::UserRole;

// Players look for their name alphabetically, whatever its letter case.
// The item keeps the name's bytes as the history file holds them: a name that
// is not valid UTF-8 shows with replacement characters, and signing in with
// the shown text would make it another player's name.
class PlayerNameItem : public QListWidgetItem {
public:
    explicit PlayerNameItem(const std::string& name)
        : QListWidgetItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())))
    {
        setData(name_bytes_role, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    }
    static std::string name_of(const QListWidgetItem& item)
    {
        // Reads the stored bytes rather than text(), so a name that is not valid UTF-8 signs in
        // unchanged.
        return item.data(name_bytes_role).toByteArray().toStdString();
    }
    bool operator<(const QListWidgetItem& other) const override
    {
        // Case-insensitive order comes first; names equal apart from case fall back to a
        // case-sensitive compare, so "ann" and "Ann" still get a fixed order.
        const int order = text().compare(other.text(), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : text() < other.text();
    }
};

bool is_enter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Return types a lone carriage return, so comparing the key's text picks it out; other keys
    // and all non-key events give false.
    return static_cast<QKeyEvent*>(event)->text() == QStringLiteral("\r");
}

} // namespace

name_form::name_form(ScreenHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint),
      host_(host)
{
    setObjectName("name_form");
    setWindowTitle(" Digitroad");
    setWindowIcon(app_icon());
    resize(twips_size(9480, 6660));
    paint_background(this, colours::cyan);

    const QFont heading = form_font("Arial", 18, true, true);
    const QFont text = form_font("Times New Roman", 12);

    add_label(this, "Label1(1)", "Welcome to Digitroad", heading, colours::dark_blue, twips_rect(480, 420, 0, 0));
    add_label(this, "Label1(0)", "Please Sign In", heading, colours::dark_blue, twips_rect(480, 1005, 0, 0));

    add_picture(this, "Image1", "sign_in_icon", twips_rect(6540, 405, 480, 480));

    add_label(this, "Label2",
              "First time players, please type your name.  When you're done, click OK.", text,
              Qt::black, twips_rect(450, 1605, 3870, 570));

    player_name_textbox_ = new QLineEdit(this);
    player_name_textbox_->setObjectName("player_name_textbox");
    player_name_textbox_->setFont(text);
    player_name_textbox_->setGeometry(twips_rect(5160, 1680, 3000, 420));

    ok_button_ = add_button(this, "ok_button", "OK", font(), twips_rect(8415, 1680, 735, 420));
    // Any text change turns OK on, even one that empties the box, so sign_in_new_player still
    // refuses an empty name.
    ok_button_->setEnabled(false);

    add_label(this, "Label3", "Otherwise, please select your name from the list.", text, Qt::black,
              twips_rect(435, 2820, 4440, 480));

    player_name_list_ = new QListWidget(this);
    player_name_list_->setObjectName("player_name_list");
    player_name_list_->setFont(text);
    player_name_list_->setGeometry(twips_rect(5175, 2850, 3000, 3195));
    // Sorting is on before the items arrive, so each one is placed by PlayerNameItem::operator<.
    player_name_list_->setSortingEnabled(true);
    for (const std::string& name : host_.state().known_player_names)
        player_name_list_->addItem(new PlayerNameItem(name));

    exit_command_ = add_button(this, "exit_command", "Exit", font(), twips_rect(8430, 6195, 735, 375));
    add_hand_icon_image(this, twips_rect(9030, 480, 480, 480));

    connect(player_name_textbox_, &QLineEdit::textChanged, ok_button_,
            [this] { ok_button_->setEnabled(true); });
    connect(ok_button_, &QPushButton::clicked, this, &name_form::sign_in_new_player);
    connect(exit_command_, &QPushButton::clicked, this, &name_form::exit_clicked);
    // Double-clicks land on the list's viewport, not the list, so the viewport needs its own
    // filter; key presses reach the focused widget itself.
    player_name_textbox_->installEventFilter(this);
    player_name_list_->installEventFilter(this);
    player_name_list_->viewport()->installEventFilter(this);

    put_name_box_first();

    // The sign-in window sits exactly in the middle of the screen, unlike the
    // others, which are lifted a little.
    centre_screen(this, Placement::centred);
}

bool name_form::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the Enter, so the widget's own handling of it never runs.
    if (watched == player_name_textbox_ && is_enter(event)) {
        sign_in_new_player();
        return true;
    }
    if (watched == player_name_list_ && is_enter(event)) {
        sign_in_returning_player();
        return true;
    }
    if (watched == player_name_list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        sign_in_returning_player();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void name_form::closeEvent(QCloseEvent* event)
{
    // leaving_screen_ is true only once hand_over has set it, so a title-bar close is left to the
    // host's rule for a screen that is not leaving.
    if (host_.allow_close(leaving_screen_))
        event->accept();
    else
        event->ignore();
}

bool name_form::name_already_known(const QString& name) const
{
    // The match ignores case, so "ann smith" is refused when "Ann Smith" is known; stored names
    // are read as UTF-8.
    for (const std::string& known : host_.state().known_player_names) {
        if (name.compare(QString::fromStdString(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void name_form::sign_in_new_player()
{
    const QString name = player_name_textbox_->text();
    if (name.isEmpty()) {
        refuse_name("Name", "You must enter your name to play!");
        return;
    }
    if (name_already_known(name)) {
        // Two blanks after "player." as the message has always read.
        refuse_name("Name Error",
                    "Sorry, your first name is already being used by another player.  Please "
                    "enter your first and last name.");
        return;
    }
    // The click sounds only once both checks pass; a refusal shows a dialog instead.
    host_.play_when_sound_on(SoundCue::click);
    ProgramState& state = host_.state();
    // The name is kept as typed, blanks included; "Ann Smith" gives the first name "Ann".
    state.player_name = name.toStdString();
    state.player_first_name = first_name_of(state.player_name);

    host_.hand_over(*this, leaving_screen_, NextScreen::tutorial);
}

void name_form::refuse_name(const char* title, const char* message)
{
    host_.platform().dialogs.show_message(title, message, MessageIcon::exclamation);
    // OK stays off until the name is changed; the name box comes first so
    // the player can correct it straight away.
    ok_button_->setEnabled(false);
    put_name_box_first();
}

void name_form::put_name_box_first()
{
    setTabOrder(player_name_textbox_, ok_button_);
    setTabOrder(ok_button_, player_name_list_);
    setTabOrder(player_name_list_, exit_command_);
    player_name_textbox_->setFocus();
}

void name_form::sign_in_returning_player()
{
    host_.play_when_sound_on(SoundCue::click);
    ProgramState& state = host_.state();
    const QList<QListWidgetItem*> selected = player_name_list_->selectedItems();
    // With nothing selected the name is empty, so only a record with an empty name could change
    // the state below.
    state.player_name = selected.isEmpty() ? std::string() : PlayerNameItem::name_of(*selected.front());
    state.player_first_name = first_name_of(state.player_name);

    // The latest game is the last record of the name, so it wins.
    state.history_file_name = game_history_file;
    // Matching is byte for byte, case included; every match overwrites the settings, so the last
    // one stays, and any match clears new_player.
    const HistoryResult read = scan_game_history(state.history_file_name,
                                                 [&state](const GameRecordView& record) {
        if (record.name != state.player_name)
            return;
        state.new_player = false;
        state.time_trial_game = record.time_trial;
        state.hint_delay_seconds = record.hint_delay;
        state.current_level = record.level;
    });
    // Only time trial or ten-problem can come out here, so set_game_kind also leaves combat_game
    // false.
    state.set_game_kind(state.time_trial_game ? GameKind::time_trial : GameKind::ten_problem);

    // Called whatever the read gave; the sign-in carries on either way.
    report_history_problem(host_.platform(), read);

    // With no match, new_player keeps its earlier value (true after set_defaults) and the tutorial
    // follows; a match goes to its level's screen.
    host_.hand_over(*this, leaving_screen_,
                    state.new_player ? NextScreen::tutorial : NextScreen::screen_for_level);
}

void name_form::exit_clicked()
{
    // The goodbye window opens over this one; the sign-in stays open behind it.
    host_.play_when_sound_on(SoundCue::click);
    if (host_.confirm_quit())
        host_.show_goodbye_screen();
}
