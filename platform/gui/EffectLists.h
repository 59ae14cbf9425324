// The two transition lists of a settings page: "Available Effects" holds
// the 169 effects in table order, "Selected Effects" the ones to choose
// from, kept as a list of effect numbers. The buttons between them add all,
// add the chosen ones, remove the chosen ones and remove all.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QListWidget;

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
