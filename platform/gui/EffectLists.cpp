/*
 * Fills and edits the two effect lists and turns the selected one into text and back. The list
 * widgets themselves are the only state: items carry just a name, and numbers are looked up from
 * it when needed. Effect numbers start at 1, one above the index in TransitionNames, which leaves
 * 0 free for an unknown name.
 */
#include "EffectLists.h"

#include "TransitionNames.h"

#include <QAbstractButton>
#include <QListWidget>

int EffectNumberOf(const QString& name) { return TransitionNumberOf(name.toStdString()); }

void FillAvailableEffects(QListWidget* available) {
    available->clear();
    for (const char* name : TransitionNames) available->addItem(QString::fromLatin1(name));
}

// Numbers outside the table are dropped, while order and duplicates are kept; 1 shows the first
// name.
void ShowSelectedEffects(QListWidget* selected, const std::vector<int>& numbers) {
    selected->clear();
    for (const int n : numbers)
        if (n >= 1 && n <= kTransitionCount) selected->addItem(QString::fromLatin1(TransitionNames[size_t(n - 1)]));
}

std::string SelectedEffectsText(const QListWidget* selected) {
    std::string text;
    for (int i = 0; i < selected->count(); ++i) {
        const int n = EffectNumberOf(selected->item(i)->text());
        // Skipped before the comma is added, so an unknown name leaves no gap: effects 3, unknown,
        // 17 give "3,17".
        if (n == 0) continue;
        if (!text.empty()) text += ",";
        text += std::to_string(n);
    }
    return text;
}

void AddAllEffects(QListWidget* selected) {
    selected->clear();
    for (const char* name : TransitionNames) selected->addItem(QString::fromLatin1(name));
}

// The selected list is searched afresh for each item, so names added earlier in the same pass
// count as present.
void AddChosenEffects(const QListWidget* available, QListWidget* selected) {
    for (int i = 0; i < available->count(); ++i) {
        const QListWidgetItem* item = available->item(i);
        if (!item->isSelected()) continue;
        bool present = false;
        for (int j = 0; j < selected->count() && !present; ++j)
            present = selected->item(j)->text().compare(item->text(), Qt::CaseInsensitive) == 0;
        if (!present) selected->addItem(item->text());
    }
}

void RemoveChosenEffects(QListWidget* selected) {
    // Runs from the end because taking an item shifts the rows after it. takeItem gives up
    // ownership, hence the delete.
    for (int i = selected->count() - 1; i >= 0; --i)
        if (selected->item(i)->isSelected()) delete selected->takeItem(i);
}

// The lambdas copy the widget pointers rather than keep c, which may be gone by the time of a
// click. The connections end with context, and choose must be callable, as it is not tested.
void ConnectEffectLists(QObject* context, const TEffectListControls& c, std::function<void(int effect)> choose,
                        std::function<void()> changed) {
    const auto button = [&](QAbstractButton* b, std::function<void()> operation) {
        QObject::connect(b, &QAbstractButton::clicked, context, [operation, changed] {
            operation();
            if (changed) changed();
        });
    };
    button(c.AddAll, [selected = c.Selected] { AddAllEffects(selected); });
    button(c.AddChosen, [available = c.Available, selected = c.Selected] { AddChosenEffects(available, selected); });
    button(c.RemoveChosen, [selected = c.Selected] { RemoveChosenEffects(selected); });
    button(c.RemoveAll, [selected = c.Selected] { selected->clear(); });
    QObject::connect(c.Available, &QListWidget::itemClicked, context,
                     [available = c.Available, choose](QListWidgetItem* item) { choose(available->row(item) + 1); });
    QObject::connect(c.Selected, &QListWidget::itemClicked, context, [choose](QListWidgetItem* item) {
        if (const int n = EffectNumberOf(item->text())) choose(n);
    });
}
