// The two transition lists of a settings page: "Available Effects" holds
// the 169 effects in table order, "Selected Effects" the ones to choose
// from, kept as a list of effect numbers. The buttons between them add all,
// add the chosen ones, remove the chosen ones and remove all.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QListWidget;
class QObject;

// The effect number of a listed name; 0 when none has it.
int EffectNumberOf(const QString& name);

// "Available Effects": every effect name in table order.
void FillAvailableEffects(QListWidget* available);
// "Selected Effects": the names of numbers (each 1 .. 169), in order.
void ShowSelectedEffects(QListWidget* selected, const std::vector<int>& numbers);
// The numbers of the listed names, in list order, joined by ","; empty for
// an empty list.
std::string SelectedEffectsText(const QListWidget* selected);

// ">>": every effect, in table order, replaces the list.
void AddAllEffects(QListWidget* selected);
// ">": the chosen available effects not listed yet (letter case ignored).
void AddChosenEffects(const QListWidget* available, QListWidget* selected);
// "<": the chosen selected effects leave the list.
void RemoveChosenEffects(QListWidget* selected);

// The controls of a transition page.
struct TEffectListControls {
    QListWidget* Available;
    QListWidget* Selected;
    QAbstractButton* AddAll;        // ">>"
    QAbstractButton* AddChosen;     // ">"
    QAbstractButton* RemoveChosen;  // "<"
    QAbstractButton* RemoveAll;     // "<<"
};
// Wires the buttons to the operations above, and a click on an effect in
// either list (an available one by its place, a selected one by its name)
// to choose with its number; changed runs after every button (when given).
void ConnectEffectLists(QObject* context, const TEffectListControls& controls, std::function<void(int effect)> choose,
                        std::function<void()> changed = {});
