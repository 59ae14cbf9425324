// An up-down control beside a text box: two small arrow buttons that step a
// position between a minimum and a maximum and write it into the text box
// (its associate). As the classic control does, a step starts from the
// number the text box holds when it holds one, and the Up and Down keys in
// the text box step too. Held down, an arrow repeats.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    void SetAssociate(QLineEdit* edit);
    QLineEdit* Associate() const { return FAssociate; }

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    void SetRange(int min, int max);
    int Position() const { return FPosition; }
    // Limited to the range; the associate shows it.
    void SetPosition(int position);
    void StepBy(int delta);

    QToolButton* UpButton() const { return FUp; }
    QToolButton* DownButton() const { return FDown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* FUp;
    QToolButton* FDown;
    QLineEdit* FAssociate = nullptr;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
};
