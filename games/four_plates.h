#pragma once

#include <array>
#include <functional>

class QLabel;
class QWidget;
class ShapeWidget;

// The four plates of the four-plate screen, each with its two numbers and the
// red cross of a wrong answer. A plate can be answered exactly while it shows
// the hand pointer; a click on a plate or on one of its numbers answers that
// plate, answerable or not.
class FourPlates {
public:
    // Built hidden at their home places on area.
    FourPlates(QWidget* area, const std::function<void(int plate)>& clicked);

    // Cells 2k and 2k + 1: plate k's first and second number.
    void show_numbers(const std::array<int, 8>& numbers);
    // A new problem: every plate back home and uncrossed.
    void go_home();
    void show_all();
    void hide_all();
    // Only these plates stay in view (-1 for none).
    void keep_only(int plate, int other_plate = -1);
    // The plate alone where a right or revealed plate stands.
    void show_at_answer_place(int plate);
    void show_cross(int plate, bool shown);
    void set_answerable(bool answerable);
    bool answerable(int plate) const { return answerable_[plate]; }

private:
    std::array<QLabel*, 4> picture_{};
    std::array<QLabel*, 8> number_{};
    // The red cross: two lines from corner to corner.
    std::array<ShapeWidget*, 4> cross_falling_{};
    std::array<ShapeWidget*, 4> cross_rising_{};
    std::array<bool, 4> answerable_{};
};
