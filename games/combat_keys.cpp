#include "games/combat_keys.h"

#include <QKeyEvent>

namespace {

// The player whose key typed this: "q" or "Q", "p" or "P".
std::optional<CombatKeys::Player> player_of_text(const QString& text)
{
    if (text.compare("q", Qt::CaseInsensitive) == 0)
        return CombatKeys::Player::q;
    if (text.compare("p", Qt::CaseInsensitive) == 0)
        return CombatKeys::Player::p;
    return std::nullopt;
}

int index(CombatKeys::Player player)
{
    return static_cast<int>(player);
}

} // namespace

CombatKeys::Press CombatKeys::press(const QKeyEvent& event)
{
    const std::optional<Player> player = player_of_text(event.text());
    if (!player)
        return {};
    return {player, keys_[index(*player)].press(event.timestamp(), event.isAutoRepeat())};
}

void CombatKeys::release(const QKeyEvent& event)
{
    // A release may carry no text, or a control character with Ctrl held;
    // its key tells the player then.
    std::optional<Player> player = player_of_text(event.text());
    if (!player && event.key() == Qt::Key_Q)
        player = Player::q;
    if (!player && event.key() == Qt::Key_P)
        player = Player::p;
    if (!player)
        return;
    keys_[index(*player)].release(event.timestamp(), event.isAutoRepeat());
}

void CombatKeys::let_go()
{
    for (HeldKey& key : keys_)
        key.let_go();
}
